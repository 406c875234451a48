/*
 * Checks the arithmetic that turns a window of samples into a history chart, one stage at a time
 * and without drawing anything. A slider position gives the window's first sample, zooming gives
 * its length, the window's range gives each channel's scale and labels, and windows and scales
 * together give the table of points to draw. The cursor maths maps a plot position back to a
 * sample. Tests that need samples write them into the global user() record after resetting it.
 */
#include "core/history/ChartScale.h"
#include "core/state/User.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <vector>

using namespace korvalo;
using namespace korvalo::history;

namespace {

// Copies the labels into a QStringList so that a whole scale compares at once.
QStringList texts(const ChannelScale& scale) {
    QStringList list;
    for (const QString& t : scale.labels)
        list << t;
    return list;
}

// Automatic scales ignore up and down and add 5 on either side of the range: 13 and -3 give 18 and
// -8, labelled in steps of 26 / 8 = 3.25. Fixed scales take up and down as they are, unless up is
// less than about 0.08 above down. Then both ends move out by 0.5 and only they are labelled.
// Inverted bounds count as too close: 10 / 50 becomes 10.5 / 49.5.
TEST(ChannelScale, AutomaticAndFixedScales) {
    struct Case {
        const char* name;
        ValueRange range;
        bool automatic;
        float up, down;
        float hi, lo;
        QStringList labels; // top to bottom
    };
    const Case cases[] = {
        {"equal values, automatic",
         {20, 20},
         true,
         120,
         -40,
         25,
         15,
         {"25.00", "23.75", "22.50", "21.25", "20.00", "18.75", "17.50", "16.25", "15.00"}},
        {"fixed 30 / 30",
         {20, 20},
         false,
         30,
         30,
         30.5f,
         29.5f,
         {"30.50", "", "", "", "", "", "", "", "29.50"}},
        {"fixed 50 / 10",
         {20, 21},
         false,
         50,
         10,
         50,
         10,
         {"50.00", "45.00", "40.00", "35.00", "30.00", "25.00", "20.00", "15.00", "10.00"}},
        {"inverted 10 / 50",
         {20, 21},
         false,
         10,
         50,
         10.5f,
         49.5f,
         {"10.50", "", "", "", "", "", "", "", "49.50"}},
        // 0.08 as a 32-bit float is just below 0.08: still widened.
        {"fixed 0.08 apart",
         {0, 0},
         false,
         0.08f,
         0,
         0.58f,
         -0.5f,
         {"0.58", "", "", "", "", "", "", "", "-0.50"}},
        {"fixed 0.16 apart",
         {0, 0},
         false,
         0.16f,
         0,
         0.16f,
         0,
         {"0.16", "0.14", "0.12", "0.10", "0.08", "0.06", "0.04", "0.02", "0.00"}},
        {"automatic spread",
         {13, -3},
         true,
         0,
         0,
         18,
         -8,
         {"18.00", "14.75", "11.50", "8.25", "5.00", "1.75", "-1.50", "-4.75", "-8.00"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ChannelScale scale = channelScale(c.range, c.automatic, c.up, c.down);
        EXPECT_FLOAT_EQ(scale.hi, c.hi);
        EXPECT_FLOAT_EQ(scale.lo, c.lo);
        EXPECT_EQ(texts(scale), c.labels);
    }
}

// Samples 0 and 5 hold the extremes, 50 and -7, just outside the window. A window that is off by
// one at either end would pick one of them up.
TEST(ChannelScale, RangeOfWindowOnly) {
    UserRecord& u = user();
    resetUser();
    const float values[] = {50, 1, 2, 9, 3, -7};
    for (int j = 0; j < 6; ++j)
        u.SampleValue[j][2] = values[j];
    const ValueRange range = windowRange(datasetWindow(u, 2, 1, 4)); // samples 1 .. 4
    EXPECT_EQ(range.hi, 9);
    EXPECT_EQ(range.lo, 1);
}

// The start is (count - 1) * position / maximum, held back to count - view so that the window
// stays full. Position 29900 with a view of 128 would end at 30028, so it starts at 29872 instead.
TEST(WindowStart, FollowsSliderAndEndsAtLastSample) {
    struct Case {
        int position, maximum, count, view, start;
    };
    const Case cases[] = {
        {0, 29999, 30000, 128, 0},
        {29999, 29999, 30000, 128, 30000 - 128}, // slider at its maximum
        {29999, 29999, 30000, 30000, 0},
        {15000, 29999, 30000, 128, 15000},
        {29900, 29999, 30000, 128, 30000 - 128}, // would run past the end
        {1, 1, 2, 2, 0},
        {5, 10, 11, 5, 5},
        {1, 4, 5, 2, 1}, // (5 - 1) * 1 / 4 = 1
        {3, 8, 9, 2, 3},
        {1, 2, 3, 1, 1}, // 2 * 1 / 2
    };
    for (const Case& c : cases)
        EXPECT_EQ(windowStart(c.position, c.maximum, c.count, c.view), c.start)
            << c.position << "/" << c.maximum << " N=" << c.count << " V=" << c.view;
}

TEST(WindowStart, HalvesRoundToEven) {
    // (N - 1) * p / m = 4 * 1 / 8 = 0.5 -> 0 and 4 * 3 / 8 = 1.5 -> 2.
    EXPECT_EQ(windowStart(1, 8, 5, 1), 0);
    // The two cases together pin the rounding: halves away from zero would give 1 for the first,
    // and truncation would give 1 for the second.
    EXPECT_EQ(windowStart(3, 8, 5, 1), 2);
}

// Zooming in multiplies the view by 0.8 and zooming out by 1.25, rounded: 128 gives 102.4, so 102,
// and back out 127.5, so 128. Views stop at 5 samples, or at the sample count if that is smaller,
// and at the sample count on the way out. Zooming out from the full count gives no value, whereas
// zooming in at the minimum returns the same view.
TEST(Zoom, Sequences) {
    struct Step {
        bool zoomIn;
        std::optional<int32_t> after;
    };
    struct Case {
        const char* name;
        int32_t count;
        int32_t view;
        std::vector<Step> steps;
    };
    const Case cases[] = {
        {"128 in, out", 30001, 128, {{true, 102}, {false, 128}, {false, 160}}},
        {"down to the minimum", 30001, 8, {{true, 6}, {true, 5}, {true, 5}, {false, 6}}},
        {"two samples", 2, 2, {{true, 2}, {false, std::nullopt}}},
        {"out at N does nothing", 100, 100, {{false, std::nullopt}}},
        {"out stops at N", 100, 90, {{false, 100}, {false, std::nullopt}, {true, 80}}},
        {"in from N", 30001, 30001, {{true, 24001}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int32_t view = c.view;
        for (const Step& step : c.steps) {
            // Each step starts from the previous result. A step without a value leaves the view as
            // it was.
            const auto next = zoomedViewCount(view, c.count, step.zoomIn);
            EXPECT_EQ(next, step.after) << "from " << view;
            if (next)
                view = *next;
        }
    }
}

// The sample is x / width * (view - 1), rounded with halves to even and limited to 0 .. view - 1.
// Positions left or right of the plot therefore give the first or last sample.
TEST(Cursor, SnapsToNearestSampleAndKeepsTimeInsidePlot) {
    const double width = 7695;
    struct Case {
        double x;
        int32_t view;
        int32_t sample;
    };
    const Case cases[] = {
        {0, 128, 0},           {width, 128, 127}, {width + 40, 128, 127},
        {-10, 128, 0},         {width / 2, 3, 1}, {width / 4, 3, 0}, // 0.5 -> 0
        {width * 3 / 4, 3, 2},                                       // 1.5 -> 2
        {width, 2, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(cursorSample(c.x, width, c.view), c.sample) << c.x << " V=" << c.view;

    // The way back: the first sample lies on the left edge and the last on the right edge, so 128
    // samples have 127 gaps between them.
    EXPECT_DOUBLE_EQ(sampleX(127, width, 128), width);
    EXPECT_DOUBLE_EQ(sampleX(1, width, 3), width / 2);
    // Far right: the time label moves to the left of the cursor line.
    EXPECT_NEAR(cursorTimeLeft(width, width), width - 1530.9, 1e-3);
    EXPECT_DOUBLE_EQ(cursorTimeLeft(1000, width), 1000);
}

TEST(PointTable, PointsAndSlotOffset) {
    UserRecord& u = user();
    resetUser();
    for (int j = 0; j < 3; ++j) {
        u.SampleValue[j][0] = 10.0f + 5 * j; // 10, 15, 20
        u.SampleValue[j][1] = 20.0f;
    }
    // Windows and scales are matched by position, one of each per channel. The empty ranges do not
    // matter because both scales are fixed.
    std::vector<ChannelWindow> windows{datasetWindow(u, 0, 0, 3), datasetWindow(u, 1, 0, 3)};
    std::vector<ChannelScale> scales{channelScale({}, false, 20, 10),
                                     channelScale({}, false, 30, 10)};
    chart::PointTable table;
    buildPointTable(table, windows, scales, 1000, 800);
    ASSERT_EQ(table.count, 3);
    EXPECT_FLOAT_EQ(table.x(0), 0);
    EXPECT_FLOAT_EQ(table.x(1), 500);
    EXPECT_FLOAT_EQ(table.x(2), 1000);
    // The top of the plot is 0 and the scale runs from 20 down to 10 over 800 twips, so 10 lands
    // at 800, 15 at 400 and 20 at 0.
    EXPECT_FLOAT_EQ(table.y(0, 0), 800);
    EXPECT_FLOAT_EQ(table.y(1, 0), 400);
    EXPECT_FLOAT_EQ(table.y(2, 0), 0);
    EXPECT_FLOAT_EQ(table.y(1, 1), 400 + 3); // one slot lower by 3 twips
}

} // namespace
