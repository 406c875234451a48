/*
 * Checks the arithmetic behind the live chart, without drawing anything. A slider position and a
 * width pick a window of samples, zooming changes that width, and the cursor functions turn a
 * position across the plot into a sample index and back. The window and the buffer then go into a
 * point table that holds the positions to draw. Widths count samples, so a window of 128 has 127
 * steps between its edges.
 */
#include "core/realtime/LiveChart.h"

#include <gtest/gtest.h>

namespace korvalo {
namespace {

TEST(LiveWindowTest, SliderReadsAsPercentageOfTheBuffer) {
    // The start is slider percent of the sample count, held between 0 and samples - width; the end
    // is start + width - 1. With 1000 samples, slider 50 gives 500 to 627, and 100 is held back to
    // 872. With 10 samples the window starts at 0 and reaches past the newest one.
    struct Case {
        int samples, width, slider, start, end;
    } cases[] = {
        {1000, 128, 50, 500, 627},       {1000, 128, 100, 872, 999}, {1000, 128, 20000, 872, 999},
        {1000, 128, 0, 0, 127},          {10, 128, 20000, 0, 127},   {128, 128, 0, 0, 127},
        {15000, 16384, 20000, 0, 16383}, {1001, 128, 25, 250, 377}, // 250.25 rounds to 250
        {1002, 128, 25, 250, 377},                                  // 250.5 rounds half to even
    };
    for (const Case& c : cases) {
        const LiveWindow window = liveWindow(c.samples, c.width, c.slider);
        EXPECT_EQ(window.start, c.start) << c.samples << " " << c.slider;
        EXPECT_EQ(window.end, c.end) << c.samples << " " << c.slider;
    }
}

TEST(LiveZoomTest, BoundsFiveAndSixteenThousand) {
    // Direction 1 narrows by 0.8, so 102.4 becomes 102, and 0 widens by 1.25. 16000 would become
    // 20000 and is cut to 16384; from there no wider step exists.
    EXPECT_EQ(liveZoom(128, 1), 102);
    EXPECT_EQ(liveZoom(128, 0), 160);
    EXPECT_EQ(liveZoom(16384, 0), std::nullopt);
    EXPECT_EQ(liveZoom(16000, 0), 16384);
    int width = 128;
    // Forty steps are far more than needed to get from 128 to 5. Each result is dereferenced, so
    // at the lower bound the call must still give a width, unlike at the upper one.
    for (int i = 0; i < 40; ++i)
        width = *liveZoom(width, 1);
    EXPECT_EQ(width, 5);
}

TEST(LiveCursorTest, SnapFlipAndTabPage) {
    const double w = 7695;
    EXPECT_EQ(liveCursorIndex(w, w, 128), 127);
    EXPECT_EQ(liveCursorIndex(0, w, 128), 0);
    EXPECT_DOUBLE_EQ(liveCursorX(127, w, 128), w);
    // The readout is 1417.5 wide and stands 30 to the right of the cursor. Where it would pass the
    // right edge, it flips to the left side.
    EXPECT_DOUBLE_EQ(liveReadoutLeft(w, w), w - 1417.5);
    EXPECT_DOUBLE_EQ(liveReadoutLeft(1000, w), 1030);
    EXPECT_DOUBLE_EQ(liveReadoutLeft(6247.5, w), 6277.5); // 6277.5 + 1417.5 = 7695 still fits
    EXPECT_DOUBLE_EQ(liveReadoutLeft(6248, w), 6248 - 1417.5);
    // Here the position is measured from 630: the two exact ends of the plot give the first and
    // last index, and 1000 in between gives none.
    EXPECT_EQ(liveTabPageCursor(630, 630, w, 128), 0);
    EXPECT_EQ(liveTabPageCursor(630 + w, 630, w, 128), 127);
    EXPECT_EQ(liveTabPageCursor(1000, 630, w, 128), std::nullopt);
}

TEST(LivePointTableTest, FixedScaleAndChannelOffset) {
    LiveBuffer buffer;
    buffer.push("t0", LiveValues{120.0f, 120.0f});
    buffer.push("t1", LiveValues{-40.0f, 40.0f});
    chart::PointTable table;
    // The scale is fixed from 120 at the top to -40 at the bottom: y = (120 - value) / 160 * 1600,
    // plus 3 per channel.
    buildLivePointTable(table, buffer, liveWindow(buffer.count(), 128, 20000), 2, 7695, 1600);
    // The window is 128 samples wide, but only the two measured ones get points: entries past
    // the newest sample are never drawn as readings.
    ASSERT_EQ(table.count, 2);
    EXPECT_FLOAT_EQ(table.y(0, 0), 0);    // 120 on the top edge
    EXPECT_FLOAT_EQ(table.y(0, 1), 3);    // the next channel 3 twips lower
    EXPECT_FLOAT_EQ(table.y(1, 0), 1600); // -40 on the bottom edge
    EXPECT_FLOAT_EQ(table.y(1, 1), 803);  // 40 at mid-height
    EXPECT_FLOAT_EQ(table.x(1), 7695.0f / 127);
}

TEST(LivePointTableTest, FullWindowGetsAPointPerSample) {
    LiveBuffer buffer;
    for (int j = 0; j < 300; ++j)
        buffer.push(QStringLiteral("t"), LiveValues{20.0f, 50.0f});
    chart::PointTable table;
    // 300 samples and the slider at its end give samples 172 to 299, all of them measured.
    const LiveWindow window = liveWindow(buffer.count(), 128, 20000); // slider at its end
    buildLivePointTable(table, buffer, window, 2, 7695, 1600);
    EXPECT_EQ(table.count, 128);
    EXPECT_FLOAT_EQ(table.x(127), 7695);
    EXPECT_FLOAT_EQ(table.y(127, 0), 1600 - 60.0f / 160 * 1600);
}

} // namespace
} // namespace korvalo
