// The previews' page follows the keyboard and the wheel as it follows its scroll bars.
#include "PdfPrinter.h"
#include "core/state/User.h"
#include "support/core/PrintDataset.h"
#include "support/ui/ScriptedDialogs.h"
#include "ui/print/PageCanvas.h"
#include "ui/print/frmDataView.h"
#include "ui/print/frmGraphView.h"

#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QWheelEvent>

#include <gtest/gtest.h>

using namespace korvalo;

namespace {

// The chart is built from user() each time the source is called, not when the source is made.
ChartSource chartFromStart() {
    return [] { return print::chartWindowOf(user(), 0); };
}

// The event goes straight to the target, whichever widget has the focus. A key that the target
// leaves unaccepted travels on to its parent, which is how a key pressed on a button or on the
// page can reach the window.
void press(QWidget* target, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QKeyEvent event(QEvent::KeyPress, key, modifiers);
    QApplication::sendEvent(target, &event);
}

// The angle is in eighths of a degree, so 120 is one notch of a common wheel. A positive y turns
// away from the user, and a negative x turns to the right. The pixel delta stays null, so only the
// angle says how far to scroll.
void turnWheel(QWidget* target, QPoint angle, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    const QPointF at(target->width() / 2.0, target->height() / 2.0);
    QWheelEvent event(at, target->mapToGlobal(at), QPoint(), angle, Qt::NoButton, modifiers,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(target, &event);
}

// Gives each test a fresh dataset before it builds its preview. The services are made from the
// dialogs and the printer, so those two must stay declared ahead of them.
class PreviewScrollTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetUser();
        test::loadPrintDataset(4, 105);
        user().PrintChannel = {0, 1, 1, 0, 0};
    }
    QPushButton* printButton(QWidget& view) const {
        return view.findChild<QPushButton*>(QStringLiteral("cmdPrint"));
    }
    test::ScriptedDialogs m_dialogs;
    test::PdfPrinter m_printer;
    AppServices m_services = test::printServices(m_dialogs, m_printer);
};

TEST_F(PreviewScrollTest, KeysStepTheGraphPreviewsBarsAndThePageMovesWithThem) {
    frmGraphView view(m_services, chartFromStart());
    view.show();
    QScrollBar* v = view.verticalBar();
    QScrollBar* h = view.horizontalBar();
    // Each row holds a key, where both bars start and where they must end. Down from 1 gives 2,
    // and Page Down from 3 also moves a single step, to 4. A bar already at 1 or 10 stays there,
    // and a key for one direction leaves the other bar alone.
    const struct {
        int key;
        int startV, startH;
        int v, h;
    } cases[] = {
        {Qt::Key_Down, 1, 5, 2, 5},    {Qt::Key_Up, 4, 5, 3, 5},
        {Qt::Key_Up, 1, 5, 1, 5},      {Qt::Key_PageDown, 3, 5, 4, 5},
        {Qt::Key_PageUp, 3, 5, 2, 5},  {Qt::Key_PageDown, 10, 5, 10, 5},
        {Qt::Key_End, 2, 5, 10, 5},    {Qt::Key_Home, 7, 5, 1, 5},
        {Qt::Key_Right, 1, 5, 1, 6},   {Qt::Key_Left, 1, 5, 1, 4},
        {Qt::Key_Right, 1, 10, 1, 10}, {Qt::Key_Left, 1, 1, 1, 1},
    };
    // The keys must work from the window itself, from the page and from a button that could hold
    // the focus.
    for (QWidget* target : {static_cast<QWidget*>(&view), static_cast<QWidget*>(view.canvas()),
                            static_cast<QWidget*>(printButton(view))}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << target->objectName().toStdString() << " key "
                                            << c.key << " from " << c.startV << "/" << c.startH);
            // Both bars are set again for every key, so no case depends on where the one before it
            // ended.
            v->setValue(c.startV);
            h->setValue(c.startH);
            press(target, c.key);
            EXPECT_EQ(v->value(), c.v);
            EXPECT_EQ(h->value(), c.h);
        }
    }
    // The page stands where the bars put it, as when they are dragged.
    v->setValue(1);
    h->setValue(1);
    const QPoint top = view.canvas()->pos();
    press(&view, Qt::Key_End);
    const QPoint byKey = view.canvas()->pos();
    // The End key has left the bar at 10, and setting a scroll bar to the value it already has
    // signals nothing. Going back to 1 first makes the bar itself move the page.
    v->setValue(1);
    v->setValue(10);
    EXPECT_EQ(view.canvas()->pos(), byKey);
    EXPECT_LT(byKey.y(), top.y());
    EXPECT_EQ(h->minimum(), 1);
    EXPECT_EQ(h->maximum(), 10);
}

// The bar runs through 3, 4, 2, 2, 3 and 1 as the notches arrive, and each step starts from the
// position the last one left. The turns cannot be reordered without new expected values.
TEST_F(PreviewScrollTest, TheWheelStepsABarANotchAtATime) {
    frmGraphView view(m_services, chartFromStart());
    view.show();
    QScrollBar* v = view.verticalBar();
    QScrollBar* h = view.horizontalBar();
    v->setValue(3);
    h->setValue(5);
    turnWheel(view.canvas(), QPoint(0, -120)); // towards the user: further down
    EXPECT_EQ(v->value(), 4);
    turnWheel(view.canvas(), QPoint(0, 240));
    EXPECT_EQ(v->value(), 2);
    turnWheel(view.canvas(), QPoint(0, -60)); // half a notch is kept for the next
    EXPECT_EQ(v->value(), 2);
    turnWheel(view.canvas(), QPoint(0, -60));
    EXPECT_EQ(v->value(), 3);
    // Sent to the viewport instead of the page, so the wheel is also checked there. Five notches
    // up from 3 would pass the start of the bar.
    turnWheel(view.viewport(), QPoint(0, 120 * 5));
    EXPECT_EQ(v->value(), 1) << "held at the bar's first position";
    turnWheel(view.canvas(), QPoint(-120, 0));
    EXPECT_EQ(h->value(), 6);
    // One notch away from the user with Shift goes left, from 6 to 5.
    turnWheel(view.canvas(), QPoint(0, 120), Qt::ShiftModifier);
    EXPECT_EQ(h->value(), 5) << "Shift turns the wheel sideways";
    EXPECT_EQ(v->value(), 1);
}

// On this three-page report the keys scroll within the page shown. The bar goes from 1 to 2, to 10
// with End, to 9 with the wheel and back to 1 with Home, where the page must stand exactly where
// it began.
TEST_F(PreviewScrollTest, TheReportPreviewsPageFollowsKeysAndWheel) {
    frmDataView view(m_services, chartFromStart());
    view.show();
    QScrollBar* v = view.scrollBar();
    const int top = view.canvas()->y();
    press(&view, Qt::Key_PageDown);
    EXPECT_EQ(v->value(), 2);
    EXPECT_LT(view.canvas()->y(), top);
    press(view.findChild<QPushButton*>(QStringLiteral("cmdNextPage")), Qt::Key_End);
    EXPECT_EQ(v->value(), 10);
    press(&view, Qt::Key_Right); // no horizontal bar: nothing moves
    EXPECT_EQ(v->value(), 10);
    turnWheel(view.canvas(), QPoint(0, 120));
    EXPECT_EQ(v->value(), 9);
    press(&view, Qt::Key_Home);
    EXPECT_EQ(v->value(), 1);
    EXPECT_EQ(view.canvas()->y(), top);
}

// The button is found by its object name in both windows, so that name has to stay the same in
// each.
TEST_F(PreviewScrollTest, ThePrintButtonIsNamedForScreenReaders) {
    frmDataView report(m_services, chartFromStart());
    frmGraphView graph(m_services, chartFromStart());
    for (QWidget* view : {static_cast<QWidget*>(&report), static_cast<QWidget*>(&graph)}) {
        SCOPED_TRACE(view->objectName().toStdString());
        EXPECT_EQ(printButton(*view)->accessibleName(), QStringLiteral("Print"));
        EXPECT_EQ(printButton(*view)->toolTip(), QStringLiteral("Print"));
    }
}

} // namespace

namespace {

TEST_F(PreviewScrollTest, PictureForALook) {
    // For a look at the graph preview: KORVALO_SCREENSHOT_DIR=/tmp/shots build/bin/test_ui_print
    const QString folder = qEnvironmentVariable("KORVALO_SCREENSHOT_DIR");
    // An empty value counts as unset, so an ordinary run skips here and writes no picture.
    if (folder.isEmpty())
        GTEST_SKIP() << "no KORVALO_SCREENSHOT_DIR";
    user().PrintChannel = {0, 1, 1, 1, 1};
    // The window's scales and their numbers, as the chart leaves them.
    frmGraphView view(m_services, [] { return print::wholeDatasetChart(user()); });
    view.show();
    // Each press scrolls one step, so the picture shows the graph from further down the page.
    press(&view, Qt::Key_PageDown);
    press(&view, Qt::Key_PageDown);
    view.grab().save(QDir(folder).filePath(QStringLiteral("graph-preview.png")));
}

} // namespace
