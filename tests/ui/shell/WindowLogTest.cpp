// The windows' debug log: each window, dialog and child window as it opens and closes, when
// korvalo.ui is on at start-up; menus and tooltips are not windows of the application.
#include "ui/shell/WindowLog.h"
#include "ui/shell/frmAbout.h"

#include "support/core/LogCapture.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>

#include <gtest/gtest.h>

namespace korvalo {
namespace {

using testing::LogCapture;

TEST(WindowLog, OpenedAndClosedWindowsAreLoggedByClassAndTitle) {
    LogCapture capture("korvalo.ui", QStringLiteral("korvalo.ui.debug=true"));
    logWindowsOf(*QCoreApplication::instance());

    frmAbout about(nullptr, QString());
    about.show();
    about.close();
    QMdiArea area;
    area.show();
    auto* child = new QWidget;
    child->setWindowTitle(QStringLiteral("Historical Data"));
    QMdiSubWindow* frame = area.addSubWindow(child);
    frame->show();
    frame->close();
    QMenu menu;
    menu.popup(QPoint(0, 0));
    menu.close();
    area.close();

    EXPECT_EQ(
        capture.lines(),
        QStringList({QStringLiteral("debug window opened: korvalo::frmAbout \"About Korvalo\""),
                     QStringLiteral("debug window closed: korvalo::frmAbout \"About Korvalo\""),
                     QStringLiteral("debug window opened: QMdiArea \"\""),
                     QStringLiteral("debug window opened: QWidget \"Historical Data\""),
                     QStringLiteral("debug window closed: QWidget \"Historical Data\""),
                     QStringLiteral("debug window closed: QMdiArea \"\"")}))
        << capture.text();
}

} // namespace
} // namespace korvalo
