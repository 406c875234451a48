#pragma once

#include <QDialog>

#include <cstdint>

class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace korvalo {

struct AppServices;

// "Read Data Segment": the range of data segments to download. Lists the segment directory of
// User.SegmentList; "Ok" leaves the choice in User.SegmentFrom and User.SegmentTo.
class frmhistorytime : public QDialog {
    Q_OBJECT
public:
    frmhistorytime(const AppServices& services, const QString& promptText,
                   QWidget* parent = nullptr);

    QString PromptText;
    int16_t Confirmed = 0;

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
};

} // namespace korvalo
