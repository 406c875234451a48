#pragma once

#include <QDialog>

#include <optional>

class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace korvalo {

struct AppServices;

// The first and the last data segment to download, positions in User.SegmentList.
struct SegmentChoice {
    int from = 0;
    int to = 0;
};

// "Read Data Segment": the range of data segments to download. Lists the segment directory of
// User.SegmentList; "Ok" answers with choice().
class frmhistorytime : public QDialog {
    Q_OBJECT
public:
    frmhistorytime(const AppServices& services, const QString& promptText,
                   QWidget* parent = nullptr);

    QString PromptText;
    // The range once Ok accepted it; empty before and after Cancel.
    std::optional<SegmentChoice> choice() const { return m_choice; }

    QPlainTextEdit* Text1() const { return m_prompt; }
    QComboBox* Combo1(int index) const { return m_combos[index]; }
    QPushButton* Command1() const { return m_ok; }
    QPushButton* Command2() const { return m_cancel; }

    void Command1_Click();
    void Command2_Click();

private:
    const AppServices& m_services;
    QPlainTextEdit* m_prompt = nullptr;
    QComboBox* m_combos[2] = {};
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
    std::optional<SegmentChoice> m_choice;
};

} // namespace korvalo
