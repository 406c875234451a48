#include "ui/layout/LayoutScaler.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

using namespace korvalo;

namespace {

// A window whose design is 1000 x 500 pixels.
struct GrowingWindow {
    GrowingWindow() {
        scaler = new LayoutScaler(window, QSize(1000, 500),
                                  [this](QSize growth) { growths.push_back(growth); });
        window.resize(1000, 500);
        window.show();
        QCoreApplication::processEvents();
    }
    QWidget window;
    LayoutScaler* scaler = nullptr;
    std::vector<QSize> growths;
};

TEST(LayoutScaler, RelaysWhenTheGrowthChanges) {
    GrowingWindow w;
    EXPECT_TRUE(w.growths.empty()); // the design size, as built
    w.window.resize(1520, 760);
    QTRY_COMPARE(w.scaler->growth(), QSize(520, 260));
    w.window.resize(2000, 500); // only wider
    QTRY_COMPARE(w.scaler->growth(), QSize(1000, 0));
    w.window.resize(1000, 400); // smaller than the design: as designed
    QTRY_COMPARE(w.scaler->growth(), QSize(0, 0));
    w.window.resize(900, 450); // still nothing to grow by
    QTest::qWait(40);
    EXPECT_EQ(w.growths, (std::vector<QSize>{{520, 260}, {1000, 0}, {0, 0}}));
}

TEST(LayoutScaler, DraggingAFrameEdgeRelaysAtMostOncePerFrame) {
    GrowingWindow w;
    QElapsedTimer clock;
    clock.start();
    // A drag: a resize event with every event loop pass, each to a new size.
    for (int step = 0; step < 200; ++step) {
        w.window.resize(1000 + 5 * step, 500 + 3 * step);
        QCoreApplication::processEvents();
    }
    const qint64 elapsed = clock.elapsed();
    EXPECT_LE(static_cast<qint64>(w.growths.size()), elapsed / 16 + 1) << elapsed << " ms";
    // The last frame's growth arrives.
    QTRY_COMPARE(w.scaler->growth(), QSize(995, 597));
}

TEST(LayoutScaler, FlushPlacesAWaitingGrowthAtOnce) {
    GrowingWindow w;
    w.window.resize(2000, 1000);
    w.scaler->flush();
    EXPECT_EQ(w.scaler->growth(), QSize(1000, 500));
    EXPECT_EQ(w.scaler->relayoutCount(), 1);
}

} // namespace
