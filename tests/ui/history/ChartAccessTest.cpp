// The historical chart for screen readers and from the keyboard.
#include "WindowFixture.h"
#include "core/state/User.h"
#include "support/ui/ChartButtonCheck.h"

#include "ui/chart/ChartCanvas.h"

#include <QAccessible>
#include <QPushButton>
#include <QTest>

namespace korvalo::test {
namespace {

// Gives an empty string when Qt has no accessible interface for the widget, so a missing one shows
// up as a mismatched name and not as a crash. The interface belongs to Qt's own cache and must not
// be deleted here.
QString accessibleName(QWidget* widget) {
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
    return accessible ? accessible->text(QAccessible::Name) : QString();
}

QString accessibleDescription(QWidget* widget) {
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
    return accessible ? accessible->text(QAccessible::Description) : QString();
}

// The fixed names come first, then the texts that carry readings. The press has to precede those,
// because the expected names and description include the time and value under the cursor.
TEST_F(HistoryWindowTest, ControlsAndChartSayWhatTheyAre) {
    frmdisplay& window = load(100, 2);
    const struct {
        const char* control;
        const char* name;
    } cases[] = {{"cmd(0)", "Zoom out"},
                 {"cmd(1)", "Zoom in"},
                 {"Cmd2", "Display Limit Set"},
                 {"Cmd6", "Display Time Set"},
                 {"Slider1", "Time window"},
                 {"Pic1", "Chart"},
                 {"Label3(4)", "Legend: Temperature C"}};
    for (const auto& c : cases)
        EXPECT_EQ(accessibleName(control<QWidget>(c.control)), c.name) << c.control;

    window.Pic1_MouseDown(window.plotSizeTwips().width() / 2);
    const QString cursorTime = labelText("Label5");
    EXPECT_EQ(accessibleName(control<QWidget>("Label5")), "Cursor time: " + cursorTime);
    EXPECT_TRUE(accessibleName(control<QWidget>("Label3(8)"))
                    .startsWith("Value at the cursor of Temperature C: "));
    // Searched part by part, so the wording and order between the parts stay free. Samples 0 and
    // 99 are the two ends of the 100 loaded.
    const QString description = accessibleDescription(window.plot());
    for (const QString& part :
         {user().SampleTime[0], user().SampleTime[99], QStringLiteral("Temperature C"),
          QStringLiteral("Humidity %RH"), cursorTime,
          QStringLiteral("Temperature C ") + labelText("Label3(8)")})
        EXPECT_TRUE(description.contains(part))
            << description.toStdString() << " lacks " << part.toStdString();
}

// A caption here is a single sign, so the accessible name has to carry the meaning.
TEST_F(HistoryWindowTest, ChartButtonsShowAPictureBesideTheirCaption) {
    load(100, 2);
    const struct {
        const char* control;
        const char* caption;
        const char* name;
    } cases[] = {{"cmd(0)", "-", "Zoom out"},
                 {"cmd(1)", "+", "Zoom in"},
                 {"Cmd2", "S", "Display Limit Set"},
                 {"Cmd6", "D", "Display Time Set"}};
    for (const auto& c : cases)
        expectChartButton(control<QWidget>(c.control), c.caption, c.name);
}

TEST_F(HistoryWindowTest, KeysMoveTheCursorAndTheWindowAndZoom) {
    frmdisplay& window = load(1000, 1);
    ChartCanvas* plot = window.plot();
    // Zooming in first leaves the window room to move: with all 1000 samples in view, start could
    // only be 0.
    window.cmd_Click(1); // 800 samples in the window
    const int32_t view = user().ViewCount;
    ASSERT_EQ(view, 800);
    window.Pic1_MouseDown(0);
    const QString first = labelText("Label5");

    QTest::keyClick(plot, Qt::Key_Right);
    QTest::keyClick(plot, Qt::Key_Right);
    // Each arrow key moves the cursor by one sample, so two steps from the left edge reach start +
    // 2.
    EXPECT_EQ(labelText("Label5"), user().SampleTime[window.start + 2]);
    QTest::keyClick(plot, Qt::Key_Left);
    EXPECT_EQ(labelText("Label5"), user().SampleTime[window.start + 1]);
    for (int i = 0; i < 3; ++i) // never before the window's first sample
        QTest::keyClick(plot, Qt::Key_Left);
    // The first of the three presses goes from start + 1 to start; the other two must change
    // nothing.
    EXPECT_EQ(labelText("Label5"), first);

    QTest::keyClick(plot, Qt::Key_Home);
    EXPECT_EQ(window.start, 0);
    QTest::keyClick(plot, Qt::Key_End);
    EXPECT_EQ(window.start, 1000 - view);
    QTest::keyClick(plot, Qt::Key_PageUp);
    EXPECT_EQ(window.start, 0); // one window back from the end of 1000 samples
    // A full step would give 0 + 800, past the last position that still fills the window, so start
    // stops at 1000 - 800 = 200.
    QTest::keyClick(plot, Qt::Key_PageDown);
    EXPECT_EQ(window.start, 1000 - view);

    // Each zoom step is a factor of 0.8: 800 to 640 to 512, and 512 / 0.8 is 640 again.
    QTest::keyClick(plot, Qt::Key_Plus);
    EXPECT_EQ(user().ViewCount, 640);
    // On many keyboards plus is the shifted equals key, so the unshifted key has to zoom in as
    // well.
    QTest::keyClick(plot, Qt::Key_Equal);
    EXPECT_EQ(user().ViewCount, 512);
    QTest::keyClick(plot, Qt::Key_Minus);
    EXPECT_EQ(user().ViewCount, 640);
    QTest::keyClick(plot, Qt::Key_Plus, Qt::KeypadModifier);
    EXPECT_EQ(user().ViewCount, 512);
    QTest::keyClick(plot, Qt::Key_Minus, Qt::KeypadModifier);
    EXPECT_EQ(user().ViewCount, 640);
}

} // namespace
} // namespace korvalo::test
