/*
 * Holds the controls of a dialog and exposes them through accessors, so other code can preset or
 * read them before triggering Command1_Click or Command2_Click, which rejects.
 */
#pragma once

#include <QDialog>

class QCheckBox;
class QPushButton;
class QTimeEdit;

namespace korvalo {

class frmrealtime;

// "Online Record": the poll interval and whether polling runs. Acts on the real-time window.
class frmrecord : public QDialog {
    Q_OBJECT
public:
    explicit frmrecord(frmrealtime* window, QWidget* parent = nullptr);

    // Any index other than 1 gives m_record, so 0 is not refused.
    QCheckBox* Check1(int index) const { return index == 1 ? m_refresh : m_record; } // 1, 2
    QTimeEdit* DTP1() const { return m_interval; }
    QPushButton* Command1() const { return m_ok; }
    QPushButton* Command2() const { return m_cancel; }

    void Command1_Click();
    void Command2_Click() { reject(); }

private:
    frmrealtime* m_window;
    QCheckBox* m_refresh = nullptr;
    QCheckBox* m_record = nullptr;
    QTimeEdit* m_interval = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
};

} // namespace korvalo
