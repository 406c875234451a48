// Limit lines of the historical chart: where they fall on the plot, and only when set.
#include "WindowFixture.h"
#include "core/state/User.h"

#include "core/history/LimitLines.h"
#include "ui/chart/ChartCanvas.h"

namespace {

using namespace korvalo;
using history::ChannelScale;
using history::limitLines;

TEST(LimitLines, FallWhereTheCurveWouldDrawTheValue) {
    // Scale 0 .. 40 on a 4000-twip plot: 30 lies at 4000 - 30 / 40 * 4000 = 1000 twips; slot 1
    // is drawn 3 twips lower, as its curve is. 50 is above the plot and left out; a scale with
    // no height gives no line.
    std::vector<ChannelScale> scales(3);
    scales[0].hi = 40;
    scales[0].lo = 0;
    scales[1] = scales[0];
    scales[2].hi = scales[2].lo = 5;
    analysis::LimitSet limits{};
    limits[0] = {30.0, 50.0 - 60.0};
    limits[1] = {50.0, 10.0};
    limits[2] = {5.0, std::nullopt};
    const std::vector<history::LimitLine> lines = limitLines(limits, scales, 4000);
    ASSERT_EQ(lines.size(), 2u); // 30 on slot 0 and 10 on slot 1; -10 and 50 are off the plot
    EXPECT_EQ(lines[0].slot, 0);
    EXPECT_DOUBLE_EQ(lines[0].y, 1000.0);
    EXPECT_EQ(lines[1].slot, 1);
    EXPECT_DOUBLE_EQ(lines[1].y, 3003.0);
    EXPECT_TRUE(limitLines(analysis::LimitSet{}, scales, 4000).empty());
}

using LimitLinesWindowTest = test::HistoryWindowTest;

TEST_F(LimitLinesWindowTest, TheChartDrawsThemOnlyWhenLimitsAreSet) {
    frmdisplay& window = load(100, 2);
    EXPECT_TRUE(window.plot()->limitLines().empty());
    user().AnalysisLimits[1].high = 40.0; // within the humidity channel's automatic scale
    window.RedrawHistoryChart();
    ASSERT_EQ(window.plot()->limitLines().size(), 1u);
    EXPECT_EQ(window.plot()->limitLines()[0].slot, 1);
}

} // namespace
