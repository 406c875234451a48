// The historical chart as the main window shows it: the canvas "Pic1" sits deep inside the
// window, and its curves must land on the canvas as they do when it is drawn on its own.
#include "support/core/HistoryDataset.h"
#include "support/ui/ScriptedDialogs.h"

#include "core/state/UserTypes.h"
#include "ui/history/frmdisplay.h"
#include "ui/shell/frmmdi.h"

#include <QImage>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace korvalo;

namespace {

TEST(ChartOnScreen, CurvesLandOnTheCanvasInsideTheMainWindow) {
    resetUser();
    // Two straight lines from corner to corner, so that a shifted curve cannot hide.
    test::fillDataset(200, 2, 60, [](int j, int k) {
        return static_cast<float>(k == 0 ? 30 - j * 0.1 : 10 + j * 0.1);
    });
    QTemporaryDir folder;
    test::ScriptedDialogs dialogs;
    frmmdi main(folder.path(), dialogs.services());
    main.resize(1100, 760);
    main.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
    main.unloadHistoryWindow();
    frmdisplay* history = main.loadHistoryWindow();
    ASSERT_NE(history, nullptr);
    QTest::qWait(100); // the window lays itself out at its size first
    auto* canvas = history->findChild<QWidget*>(QStringLiteral("Pic1"));
    ASSERT_NE(canvas, nullptr);

    const QImage alone = canvas->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRect where(canvas->mapTo(&main, QPoint(0, 0)), canvas->size());
    ASSERT_GT(where.left(), 0); // the canvas is not at the window's corner
    const QImage inWindow = main.grab().toImage().copy(where).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(alone.size(), inWindow.size());
    int differing = 0;
    for (int y = 0; y < alone.height(); ++y)
        for (int x = 0; x < alone.width(); ++x)
            differing += alone.pixel(x, y) != inWindow.pixel(x, y);
    EXPECT_EQ(differing, 0);
}

} // namespace
