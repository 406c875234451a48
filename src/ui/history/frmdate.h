#pragma once

#include <QDialog>

#include <array>

class QDateEdit;
class QDateTimeEdit;
class QPushButton;
class QTimeEdit;

namespace korvalo {

class frmdisplay;

// "Select Date Segment": the chart window from a start to an end date-time. Ok moves the
// historical window's slider to the first sample at or after the start, sets ViewCount to the
// samples before the first one at or after the end (at least 5) and redraws.
class frmdate : public QDialog {
    Q_OBJECT
public:
    explicit frmdate(frmdisplay& display, QWidget* parent = nullptr);

    // DTP2(0) start date, DTP2(1) start time, DTP2(2) end date, DTP2(3) end time.
    QDateTimeEdit* picker(int index) const { return m_pickers[index]; }
    QPushButton* okButton() const { return m_ok; }
    QPushButton* cancelButton() const { return m_cancel; }

    void Command1_Click();

private:
    frmdisplay& m_display;
    std::array<QDateTimeEdit*, 4> m_pickers{};
    QPushButton* m_ok = nullptr;     // Command1
    QPushButton* m_cancel = nullptr; // Command2
};

// The window a start and an end time text select in the dataset's time texts (compared as
// text): first index with T >= start, first index with T >= end (N - 1 when there is none),
// and the sample count between them, at least 5.
struct TimeSelection {
    int32_t first = 0;
    int32_t viewCount = 0;
};
TimeSelection selectTimeSpan(const QString& startText, const QString& endText);

} // namespace korvalo
