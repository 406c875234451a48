#include "ui/layout/LayoutScaler.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

using namespace korvalo;

namespace {

// A window whose design is 1000 x 500 pixels at its own resolution.
struct ScaledWindow {
    ScaledWindow() {
        const double twipsPerPixel = layout::kTwipsPerInch / window.logicalDpiX();
        scaler = new LayoutScaler(
            window, QSizeF(1000 * twipsPerPixel, 500 * twipsPerPixel),
            [this](const layout::TwipMapper& mapper) { scales.push_back(mapper.scale()); });
        window.resize(1000, 500);
        window.show();
        QCoreApplication::processEvents();
    }
    QWidget window;
    LayoutScaler* scaler = nullptr;
    std::vector<double> scales;
};

TEST(LayoutScaler, RelaysOnlyWhenTheScaleChanges) {
    ScaledWindow w;
    EXPECT_TRUE(w.scales.empty()); // the design size is scale 1, as built
    w.window.resize(1520, 760);
    QTRY_COMPARE(w.scaler->scale(), 1.5);
    w.window.resize(1530, 790); // still 1.5
    QTest::qWait(40);
    w.window.resize(2000, 1000);
    QTRY_COMPARE(w.scaler->scale(), 2.0);
    w.window.resize(900, 400);
    QTRY_COMPARE(w.scaler->scale(), 1.0);
    EXPECT_EQ(w.scales, (std::vector<double>{1.5, 2.0, 1.0}));
}

TEST(LayoutScaler, DraggingAFrameEdgeRelaysAtMostOncePerFrame) {
    ScaledWindow w;
    QElapsedTimer clock;
    clock.start();
    // A drag: a resize event with every event loop pass, each to a new scale.
    for (int step = 0; step < 200; ++step) {
        w.window.resize(1000 + 5 * step, 500 + 3 * step);
        QCoreApplication::processEvents();
    }
    const qint64 elapsed = clock.elapsed();
    EXPECT_LE(static_cast<qint64>(w.scales.size()), elapsed / 16 + 1) << elapsed << " ms";
    // The last frame's scale arrives.
    QTRY_COMPARE(w.scaler->scale(), layout::layoutScale(QSizeF(1995, 1097), QSizeF(1000, 500)));
}

TEST(LayoutScaler, FlushPlacesAWaitingScaleAtOnce) {
    ScaledWindow w;
    w.window.resize(2000, 1000);
    w.scaler->flush();
    EXPECT_DOUBLE_EQ(w.scaler->scale(), 2.0);
    EXPECT_EQ(w.scaler->relayoutCount(), 1);
}

} // namespace
