/*
 * Lets the user pick a start and an end date-time and turns them into a chart window. The
 * constructor builds the four pickers and presets them from the window the chart shows now. On Ok,
 * Command1_Click writes both moments as text, selectTimeSpan finds the matching samples by text
 * comparison, and the result goes into the shared record's ViewCount and the chart's slider before
 * one redraw. Cancel leaves both untouched.
 */
#include "ui/history/frmdate.h"

#include "core/history/ChartScale.h"
#include "core/history/TimeText.h"
#include "core/state/DateTimeText.h"
#include "core/state/User.h"
#include "platform/Dialogs.h"
#include "ui/history/frmdisplay.h"
#include "ui/shell/AppServices.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace korvalo {

namespace {

// A linear scan that compares texts, so it finds the right sample only while both sides are
// written in the same fixed-width form, largest unit first. With no samples it returns -1, so a
// caller checks SampleCount beforehand.
int32_t firstAtOrAfter(const QString& text) {
    const UserRecord& u = user();
    const int32_t count = qBound<int32_t>(0, u.SampleCount, kMaxSamples);
    for (int32_t j = 0; j < count; ++j)
        if (u.SampleTime[j] >= text)
            return j;
    return count - 1;
}

} // namespace

// The end is exclusive: if the start text falls on index 10 and the end text on index 40, the
// window is 30 samples, 10 to 39.
TimeSelection selectTimeSpan(const QString& startText, const QString& endText) {
    TimeSelection selection;
    selection.first = firstAtOrAfter(startText);
    const int32_t end = firstAtOrAfter(endText);
    selection.viewCount = end - selection.first;
    // Equal or close times would leave too small a window: indexes 10 and 12 give 2, which is
    // raised to kMinViewCount.
    if (selection.viewCount < history::kMinViewCount)
        selection.viewCount = history::kMinViewCount;
    return selection;
}

frmdate::frmdate(frmdisplay& display, QWidget* parent)
    : QDialog(parent ? parent : &display), m_display(display) {
    setObjectName(QStringLiteral("frmdate"));
    setWindowTitle(QStringLiteral("Select Date Segment"));

    for (int i = 0; i < 4; ++i) {
        // Even indexes are dates and odd ones times, so 0 and 1 make up the start, 2 and 3 the
        // end.
        if (i % 2 == 0) {
            auto* date = new QDateEdit(this);
            date->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
            date->setCalendarPopup(true);
            m_pickers[i] = date;
        } else {
            auto* time = new QTimeEdit(this);
            time->setDisplayFormat(QStringLiteral("HH:mm:ss"));
            m_pickers[i] = time;
        }
        m_pickers[i]->setObjectName(QStringLiteral("DTP2(%1)").arg(i));
    }

    // Each step on its own: one that cannot be done (no dataset, a time text that is not a
    // date-time) is skipped and the dialog still opens.
    const UserRecord& u = user();
    const int32_t count = qBound<int32_t>(0, u.SampleCount, kMaxSamples);
    if (count > 0) {
        const auto first = history::parseTimeText(u.SampleTime[0]);
        const auto last = history::parseTimeText(u.SampleTime[count - 1]);
        // Only the date pickers are limited to the dataset's days; the time pickers keep their
        // full day.
        for (int i : {0, 2}) {
            if (first)
                m_pickers[i]->setMinimumDate(first->date());
            if (last)
                m_pickers[i]->setMaximumDate(last->date());
        }
        // Presets the pickers with the present chart window: start 20 and ViewCount 30 give
        // samples 20 and 49. The bounds keep both indexes inside the dataset.
        const int32_t from = qBound<int32_t>(0, display.start, count - 1);
        const int32_t to = qBound<int32_t>(0, display.start + u.ViewCount - 1, count - 1);
        if (const auto t = history::parseTimeText(u.SampleTime[from])) {
            m_pickers[0]->setDate(t->date());
            m_pickers[1]->setTime(t->time());
        }
        if (const auto t = history::parseTimeText(u.SampleTime[to])) {
            m_pickers[2]->setDate(t->date());
            m_pickers[3]->setTime(t->time());
        }
    }

    m_ok = new QPushButton(QStringLiteral("Ok"), this);
    m_ok->setObjectName(QStringLiteral("Command1"));
    m_ok->setDefault(true);
    m_cancel = new QPushButton(QStringLiteral("Cancel"), this);
    m_cancel->setObjectName(QStringLiteral("Command2"));
    connect(m_ok, &QPushButton::clicked, this, &frmdate::Command1_Click);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* startLabel = new QLabel(QStringLiteral("Start Time"), this);
    startLabel->setObjectName(QStringLiteral("Label1"));
    auto* endLabel = new QLabel(QStringLiteral("End Time"), this);
    endLabel->setObjectName(QStringLiteral("Label2"));
    auto* grid = new QGridLayout;
    grid->addWidget(startLabel, 0, 0);
    grid->addWidget(m_pickers[0], 0, 1);
    grid->addWidget(m_pickers[1], 0, 2);
    grid->addWidget(endLabel, 1, 0);
    grid->addWidget(m_pickers[2], 1, 1);
    grid->addWidget(m_pickers[3], 1, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);
}

void frmdate::Command1_Click() {
    // In UTC, which skips no reading: the pickers' date and time are taken as they are shown.
    const QString s = dateTimeText(QDateTime(m_pickers[0]->date(), m_pickers[1]->time(), Qt::UTC));
    const QString e = dateTimeText(QDateTime(m_pickers[2]->date(), m_pickers[3]->time(), Qt::UTC));
    // Comparing as text matches how the samples are searched. Equal times pass and yield the least
    // window; a refused entry returns before accept(), so the dialog stays open for correction.
    if (s > e) {
        m_display.services().dialogs->message(this, QStringLiteral("Start Time>End Time"),
                                              applicationTitle());
        return;
    }
    UserRecord& u = user();
    if (u.SampleCount > 0) {
        const TimeSelection selection = selectTimeSpan(s, e);
        // ViewCount and the slider must both be set before the redraw, which reads them.
        // setSliderPosition blocks the slider's signal, so the chart is not drawn halfway with the
        // old start or twice.
        u.ViewCount = selection.viewCount;
        m_display.setSliderPosition(selection.first);
        m_display.RedrawHistoryChart();
    }
    accept();
}

} // namespace korvalo
