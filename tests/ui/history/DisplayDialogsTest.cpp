/*
 * Drives the two dialogs that change what the historical chart shows: Frmwarn for each channel's
 * scale limits and frmdate for the time segment in view. Some tests build a dialog directly and
 * call its handlers; others run the window's command, which opens the dialog modally, and act on
 * it through a callback queued beforehand. Results are read from the shared user() record, the
 * window's start and labels, and the messages recorded by m_dialogs. Since user() is shared, its
 * values are set before a dialog is built and compared after it closes.
 */
#include "WindowFixture.h"
#include "core/state/User.h"

#include "ui/history/Frmwarn.h"
#include "ui/history/frmdate.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>

#include <functional>

using namespace korvalo;
using korvalo::test::HistoryWindowTest;

namespace {

// Runs `act` on the modal dialog of type T once the window's command has opened it.
template <typename T> void whenOpen(const std::function<void(T&)>& act, bool* reached) {
    // Has to be called before the command: the zero timer fires only once an event loop runs,
    // which is the modal dialog's own. The callback is captured by copy because the parameter may
    // be gone by then, while the flag must outlive the command. If no dialog of type T is active,
    // the flag stays false and the caller's assertion fails.
    QTimer::singleShot(0, [act, reached] {
        auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        *reached = true;
        act(*dialog);
    });
}

using DisplayLimitTest = HistoryWindowTest;

// Channel k owns limits 2k (upper) and 2k + 1 (lower), so DisplayLimit[2] is the upper limit of
// channel 1. With two channels loaded, tabs 2 and 3 are switched off but still show Auto ticked.
TEST_F(DisplayLimitTest, ShowsLimitsAndSwitchesOffUnusedTabs) {
    load(20, 2);
    user().DisplayLimit[2] = 50.5f;
    user().LimitAuto[1] = 0;
    Frmwarn dialog(m_services, m_window.get());
    EXPECT_EQ(dialog.windowTitle(), "Display Limit Set");
    EXPECT_EQ(dialog.limitBox(0)->text(), "120.00");
    EXPECT_EQ(dialog.limitBox(1)->text(), "-40.00");
    EXPECT_EQ(dialog.limitBox(2)->text(), "50.50");
    EXPECT_EQ(dialog.tabs()->tabText(0), "Temperature C");
    EXPECT_EQ(dialog.tabs()->tabText(1), "Humidity %RH");
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(dialog.tabs()->isTabEnabled(k), k < 2) << k;
        EXPECT_EQ(dialog.autoBox(k)->isChecked(), k != 1) << k;
        // Ticked boxes disable their two limits.
        EXPECT_EQ(dialog.limitBox(2 * k)->isEnabled(), k == 1) << k;
        EXPECT_EQ(dialog.limitBox(2 * k + 1)->isEnabled(), k == 1) << k;
    }
    EXPECT_EQ(dialog.tabs()->tabText(2), "");
    dialog.autoBox(0)->click(); // clearing Auto enables the boxes
    EXPECT_TRUE(dialog.limitBox(0)->isEnabled());
    EXPECT_TRUE(dialog.limitBox(1)->isEnabled());
    // Ticking from code must disable the boxes just as a click does.
    dialog.autoBox(1)->setChecked(true);
    EXPECT_FALSE(dialog.limitBox(3)->isEnabled());
}

TEST_F(DisplayLimitTest, EveryChannelTabIsInSight) {
    load(20, 4);
    Frmwarn dialog(m_services, m_window.get());
    // Shown first because tab rectangles are only meaningful once the bar has been laid out.
    dialog.show();
    const QTabBar* bar = dialog.tabs()->tabBar();
    for (int k = 0; k < 4; ++k)
        EXPECT_TRUE(bar->rect().contains(bar->tabRect(k))) << k;
}

// Storing is all or nothing: box 0 holds a valid 55 and its Auto is cleared, yet neither may reach
// user() while box 7 is bad. The texts include "1e99", which is a number but too large for a
// float, and "nan", which parses yet is no usable limit.
TEST_F(DisplayLimitTest, TextThatIsNotANumberStoresNothing) {
    load(20, 2);
    const auto before = user().DisplayLimit;
    Frmwarn dialog(m_services, m_window.get());
    dialog.autoBox(0)->setChecked(false);
    dialog.limitBox(0)->setText(QStringLiteral("55"));
    const char* const bad[] = {"abc", "", "12,5x", "1e99", "nan"};
    for (const char* text : bad) {
        // Emptied on each pass so that the one expected message belongs to the current text.
        m_dialogs.shown.clear();
        dialog.limitBox(7)->setText(QString::fromLatin1(text)); // a switched-off tab counts too
        dialog.Command1_Click();
        EXPECT_EQ(m_dialogs.messages(), QStringList{"Input Error,Please Retry"}) << text;
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
        EXPECT_EQ(user().DisplayLimit, before) << text;
        EXPECT_EQ(user().LimitAuto[0], 1);
    }
    // Surrounding blanks are accepted, and with the last bad box corrected the earlier edits are
    // stored too.
    dialog.limitBox(7)->setText(QStringLiteral(" -12.5 "));
    dialog.Command1_Click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_FLOAT_EQ(user().DisplayLimit[0], 55);
    EXPECT_FLOAT_EQ(user().DisplayLimit[7], -12.5f);
    EXPECT_EQ(user().LimitAuto[0], 0);
    EXPECT_EQ(user().LimitAuto[1], 1);
}

TEST_F(DisplayLimitTest, OkWithFixedLimitsRescalesTheChart) {
    frmdisplay& window = load(50, 2);
    bool reached = false;
    whenOpen<Frmwarn>(
        [](Frmwarn& dialog) {
            dialog.autoBox(1)->setChecked(false);
            dialog.limitBox(2)->setText(QStringLiteral("50"));
            dialog.limitBox(3)->setText(QStringLiteral("10"));
            dialog.okButton()->click();
        },
        &reached);
    window.displayLimitCommand();
    ASSERT_TRUE(reached);
    const char* const expected[] = {"50.00", "45.00", "40.00", "35.00", "30.00",
                                    "25.00", "20.00", "15.00", "10.00"};
    // Labels 9 to 17 are the nine of channel 1, from top to bottom. Eight steps cover 50 to 10, so
    // each is (50 - 10) / 8 = 5.
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(scaleText(9 + i), expected[i]);
    EXPECT_FLOAT_EQ(user().ChartMax[1], 50);
    EXPECT_FLOAT_EQ(user().ChartMin[1], 10);
}

TEST_F(DisplayLimitTest, CancelKeepsLimitsAndStillRedraws) {
    frmdisplay& window = load(50, 1, [](int, int) { return 20.0f; });
    user().LimitAuto[0] = 0; // changed behind the chart's back: only a redraw shows it
    user().DisplayLimit[0] = 30;
    user().DisplayLimit[1] = 30;
    // Taken after the setup above, so the comparison shows that the cancelled 99 was not stored.
    const auto limits = user().DisplayLimit;
    bool reached = false;
    whenOpen<Frmwarn>(
        [](Frmwarn& dialog) {
            dialog.limitBox(0)->setText(QStringLiteral("99"));
            dialog.autoBox(0)->setChecked(true);
            dialog.cancelButton()->click();
        },
        &reached);
    window.displayLimitCommand();
    ASSERT_TRUE(reached);
    EXPECT_EQ(user().DisplayLimit, limits);
    EXPECT_EQ(user().LimitAuto[0], 0);
    // Equal limits leave no span, so the scale opens by 0.5 to each side: 30 gives 30.50 at the
    // top and 29.50 at the bottom, with the middle label left blank.
    EXPECT_EQ(scaleText(0), "30.50");
    EXPECT_EQ(scaleText(4), "");
    EXPECT_EQ(scaleText(8), "29.50");
}

using DisplayTimeTest = HistoryWindowTest;

// Sets the dialog's start and end pickers from "YYYY-MM-DD HH:MM:SS" texts.
void choose(frmdate& dialog, const char* from, const char* to) {
    // A text in another format gives an invalid date and time, which the pickers ignore; the case
    // would then run on the values the dialog opened with.
    const QDateTime s = QDateTime::fromString(QString::fromLatin1(from), "yyyy-MM-dd HH:mm:ss");
    const QDateTime e = QDateTime::fromString(QString::fromLatin1(to), "yyyy-MM-dd HH:mm:ss");
    dialog.picker(0)->setDate(s.date());
    dialog.picker(1)->setTime(s.time());
    dialog.picker(2)->setDate(e.date());
    dialog.picker(3)->setTime(e.time());
}

TEST_F(DisplayTimeTest, OpensOnTheChartWindow) {
    frmdisplay& window = load(100, 1); // one sample a minute from 2007-03-05 14:07:30
    user().ViewCount = 10;
    window.slider()->setValue(20); // start = round(99 * 20 / 99) = 20
    ASSERT_EQ(window.start, 20);
    // Built after the slider has moved, since the pickers start from the window's current range.
    // Ten samples from 20 end at sample 29, 29 minutes after 14:07:30.
    frmdate dialog(window);
    EXPECT_EQ(dialog.windowTitle(), "Select Date Segment");
    EXPECT_EQ(dialog.picker(0)->date(), QDate(2007, 3, 5));
    EXPECT_EQ(dialog.picker(1)->time(), QTime(14, 27, 30));
    EXPECT_EQ(dialog.picker(3)->time(), QTime(14, 36, 30)); // sample 29
    EXPECT_EQ(dialog.picker(0)->minimumDate(), QDate(2007, 3, 5));
    EXPECT_EQ(dialog.picker(2)->maximumDate(), QDate(2007, 3, 5));
}

// Both times go to the first sample at or after them, and the count is the difference, so the end
// sample itself is left out: 14:17:45 gives 11, 14:37:15 gives 30, and 30 - 11 = 19. Times past
// the data stop at sample 99, as in 99 - 53 = 46. The count is at least 5, and start moves back to
// fit it: 100 - 5 = 95.
TEST_F(DisplayTimeTest, SelectsTheWindowByTime) {
    struct Case {
        const char* name;
        const char* from;
        const char* to;
        int32_t start;
        int32_t viewCount;
    };
    // 100 samples, 14:07:30 (sample 0) to 15:46:30 (sample 99).
    const Case cases[] = {
        {"on samples", "2007-03-05 14:17:30", "2007-03-05 14:37:30", 10, 20},
        {"between samples", "2007-03-05 14:17:45", "2007-03-05 14:37:15", 11, 19},
        {"start equal to end", "2007-03-05 14:17:45", "2007-03-05 14:17:45", 11, 5},
        {"end after the last", "2007-03-05 15:00:00", "2007-03-05 23:00:00", 53, 46},
        {"start after the last", "2007-03-05 16:00:00", "2007-03-05 17:00:00", 95, 5},
        {"before the first", "2007-03-05 00:00:00", "2007-03-05 14:07:30", 0, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case starts from fresh settings, because the previous one left its own ViewCount
        // behind.
        resetUser();
        test::startupDisplaySettings();
        frmdisplay& window = load(100, 1);
        frmdate dialog(window);
        choose(dialog, c.from, c.to);
        dialog.Command1_Click();
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(user().ViewCount, c.viewCount);
        EXPECT_EQ(window.start, c.start);
        EXPECT_EQ(m_window->findChild<QLabel*>("Label1")->text(), user().SampleTime[c.start]);
        EXPECT_TRUE(m_dialogs.messages().isEmpty());
    }
}

// One second too late is enough for a refusal, whereas equal times are accepted in
// SelectsTheWindowByTime. The message and the visibility are checked inside the callback, while
// the dialog is still open; Cancel then lets the command return.
TEST_F(DisplayTimeTest, StartAfterEndIsRefused) {
    frmdisplay& window = load(100, 1);
    const int32_t view = user().ViewCount;
    bool reached = false;
    whenOpen<frmdate>(
        [this](frmdate& dialog) {
            choose(dialog, "2007-03-05 14:37:31", "2007-03-05 14:37:30");
            dialog.okButton()->click();
            EXPECT_EQ(m_dialogs.messages(), QStringList{"Start Time>End Time"});
            EXPECT_TRUE(dialog.isVisible()); // stays open
            dialog.cancelButton()->click();
        },
        &reached);
    window.displayTimeCommand();
    ASSERT_TRUE(reached);
    EXPECT_EQ(user().ViewCount, view);
    EXPECT_EQ(window.start, 0);
}

// With no samples there is no first or last time for the pickers, so building the dialog is
// already part of the test.
TEST_F(DisplayTimeTest, OpensWithoutDataset) {
    load(0, 1);
    frmdate dialog(*m_window);
    dialog.Command1_Click(); // nothing to select; closes without touching the window
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_TRUE(m_dialogs.messages().isEmpty());
}

} // namespace
