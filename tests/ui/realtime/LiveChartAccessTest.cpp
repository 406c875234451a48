// The live chart for screen readers and from the keyboard.
#include "support/ui/ChartButtonCheck.h"
#include "support/ui/LinkFixture.h"

#include "ui/chart/ChartCanvas.h"
#include "ui/realtime/LiveViews.h"
#include "ui/realtime/frmrealtime.h"

#include <QAccessible>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QTableView>
#include <QTest>

namespace korvalo::test {
namespace {

// Checks what assistive technology reads from the live chart and how keys move its window and
// cursor. The fixture opens a window on a simulated port and stops its poll timer, so samples
// arrive only through ticks() and the tests can count on exact positions. The sheet's model, with
// a row per sample and the time in column 1, is the reference for the times the chart shows. A
// widget without an accessible interface gives an empty text, which fails the comparison.
QString accessibleText(QWidget* widget, QAccessible::Text kind) {
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
    return accessible ? accessible->text(kind) : QString();
}

class LiveChartAccess : public LinkFixture {
protected:
    void SetUp() override {
        LinkFixture::SetUp();
        // The port has to be there before the window is linked to it.
        m_ports.add(simPath(1));
        m_window = linkedWindow(0, 0);
        ASSERT_NE(m_window, nullptr);
        // A poll from the timer would add samples between the steps and shift the window starts
        // the tests expect.
        m_window->stopPollTimer();
        m_live = m_window->liveViews();
    }
    void ticks(int count) {
        for (int i = 0; i < count; ++i) {
            // Each tick waits for its own signal, so a sample is complete before the next poll
            // begins. The wait also runs the event loop, which the answers from the link need.
            QSignalSpy spy(m_live, &LiveViews::pollTickDone);
            m_live->PollTick();
            ASSERT_TRUE(spy.wait(20000));
        }
    }
    frmrealtime* m_window = nullptr;
    LiveViews* m_live = nullptr;
};

TEST_F(LiveChartAccess, ControlsAndChartSayWhatTheyAre) {
    ticks(2);
    QWidget* page = m_live->SSTab3()->widget(0);
    const struct {
        const char* control;
        const char* name;
    } cases[] = {{"cmd(0)", "Zoom out"},
                 {"cmd(1)", "Zoom in"},
                 {"Slider1", "Time window"},
                 {"Pic1", "Chart"}};
    for (const auto& c : cases)
        EXPECT_EQ(accessibleText(page->findChild<QWidget*>(c.control), QAccessible::Name), c.name)
            << c.control;
    // Puts the cursor on the chart first, so that the labels read below have a sample to show.
    m_live->chartPress(0);
    const QString legend = m_window->channelLabel(0);
    EXPECT_EQ(accessibleText(m_live->Label3(4), QAccessible::Name), "Legend: " + legend);
    EXPECT_TRUE(accessibleText(m_live->Label3(8), QAccessible::Name)
                    .startsWith("Newest value of " + legend + ": "));
    // The parts are taken from the visible labels, so the description has to agree with what is on
    // the screen, whatever the values are.
    const QString description = accessibleText(m_live->Pic1(), QAccessible::Description);
    for (const QString& part :
         {m_live->Label1()->text(), legend, m_live->Label5()->text(), m_live->Label7(0)->text()})
        EXPECT_TRUE(description.contains(part))
            << description.toStdString() << " lacks " << part.toStdString();
}

TEST_F(LiveChartAccess, ZoomButtonsShowAPictureBesideTheirCaption) {
    QWidget* page = m_live->SSTab3()->widget(0);
    expectChartButton(page->findChild<QWidget*>("cmd(0)"), "-", "Zoom out");
    expectChartButton(page->findChild<QWidget*>("cmd(1)"), "+", "Zoom in");
}

TEST_F(LiveChartAccess, TheDescriptionNamesTheWindowsStartAndEndAsTheyMove) {
    ticks(12);
    ChartCanvas* chart = m_live->Pic1();
    // More presses than needed: the window stops shrinking at 5 samples, and further presses leave
    // it there.
    for (int i = 0; i < 30; ++i)
        QTest::keyClick(chart, Qt::Key_Plus);
    ASSERT_EQ(m_live->LiveViewCount, 5);
    // The sheet lists every sample with its time.
    const auto timeOf = [&](int sample) {
        return m_live->MSFlG1()->model()->index(sample, 1).data().toString();
    };
    // With 12 samples and a window of 5, these keys lead to the starts 7, 0 and 5, so the
    // description has to change each time.
    for (const Qt::Key key : {Qt::Key_End, Qt::Key_Home, Qt::Key_PageDown}) {
        QTest::keyClick(chart, key);
        const int first = m_live->LiveViewStart;
        SCOPED_TRACE(testing::Message() << "window from sample " << first);
        // The end is the last sample inside the window, hence the minus one: a window from sample
        // 7 ends at 7 + 5 - 1 = 11.
        const QString window = QStringLiteral("Window from %1 to %2")
                                   .arg(timeOf(first), timeOf(first + m_live->LiveViewCount - 1));
        const QString description = accessibleText(chart, QAccessible::Description);
        EXPECT_TRUE(description.startsWith(window))
            << description.toStdString() << " is not about " << window.toStdString();
    }
}

TEST_F(LiveChartAccess, KeysMoveTheCursorAndTheWindowAndZoom) {
    ticks(12);
    ChartCanvas* chart = m_live->Pic1();
    QTest::keyClick(chart, Qt::Key_Plus);
    // One step in gives 102 samples and one step out leads back to 128, although only 12 have been
    // read: the window may be wider than the data.
    EXPECT_EQ(m_live->LiveViewCount, 102);
    QTest::keyClick(chart, Qt::Key_Minus);
    EXPECT_EQ(m_live->LiveViewCount, 128);
    for (int i = 0; i < 30; ++i)
        QTest::keyClick(chart, Qt::Key_Plus, Qt::KeypadModifier);
    ASSERT_EQ(m_live->LiveViewCount, 5);
    EXPECT_EQ(m_live->LiveViewStart, 12 - 5); // following the newest samples

    // Paging moves by the window's 5 samples, from 7 back to 2. Home goes to 0, Page Down on to 5,
    // and End to 7, the last start that still fills the window.
    QTest::keyClick(chart, Qt::Key_PageUp);
    EXPECT_EQ(m_live->LiveViewStart, 2);
    QTest::keyClick(chart, Qt::Key_Home);
    EXPECT_EQ(m_live->LiveViewStart, 0);
    QTest::keyClick(chart, Qt::Key_PageDown);
    EXPECT_EQ(m_live->LiveViewStart, 5);
    QTest::keyClick(chart, Qt::Key_End);
    EXPECT_EQ(m_live->LiveViewStart, 7);

    // The window now covers samples 7 to 11 and the press puts the cursor on 7, so two steps right
    // reach sample 9.
    m_live->chartPress(0);
    QTest::keyClick(chart, Qt::Key_Right);
    QTest::keyClick(chart, Qt::Key_Right);
    EXPECT_EQ(m_live->Label5()->text(), m_live->MSFlG1()->model()->index(9, 1).data().toString());
    for (int i = 0; i < 10; ++i) // never past the window's last sample
        QTest::keyClick(chart, Qt::Key_Right);
    EXPECT_EQ(m_live->Label5()->text(), m_live->MSFlG1()->model()->index(11, 1).data().toString());
    // One step left leads to sample 10 at once, so the extra presses at the end were dropped and
    // not saved up.
    QTest::keyClick(chart, Qt::Key_Left);
    EXPECT_EQ(m_live->Label5()->text(), m_live->MSFlG1()->model()->index(10, 1).data().toString());

    // The other zoom keys of the historical chart: "=" in, keypad "-" out.
    QTest::keyClick(chart, Qt::Key_Minus, Qt::KeypadModifier);
    // Only the direction of the step out is checked; the step in that follows has to return to
    // exactly 5.
    const int wider = m_live->LiveViewCount;
    EXPECT_GT(wider, 5);
    QTest::keyClick(chart, Qt::Key_Equal);
    EXPECT_EQ(m_live->LiveViewCount, 5);
}

} // namespace
} // namespace korvalo::test
