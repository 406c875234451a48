// Daily figures, time in band and the analysed range on datasets worked out by hand.
#include "AnalysisFixture.h"

#include "core/analysis/AnalysedRange.h"
#include "core/analysis/Climate.h"
#include "core/analysis/DatasetAnalysis.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

using namespace korvalo;
using namespace korvalo::analysis;
using korvalo::testing::celsius;
using korvalo::testing::makeDataset;

namespace {

AnalysisOptions dailyWithLimits(double high, double low) {
    AnalysisOptions options;
    options.limits[0] = {high, low};
    options.daily = true;
    return options;
}

double bandSeconds(const std::vector<BandFigure>& bands, Band band) {
    for (const BandFigure& figure : bands)
        if (figure.band == band)
            return figure.durationSec.value_or(-1.0);
    return -1.0;
}

// 40 minutes apart across midnight, high 8, low 2; the last sample lasts the median 2400 s:
//   12-01 23:00  5   23:00 .. 23:40 on day 1
//   12-01 23:40  9   23:40 .. 24:00 on day 1 (1200 s), 00:00 .. 00:20 on day 2 (1200 s)
//   12-02 00:20  1   2400 s below on day 2
//   12-02 01:00  9   2400 s above on day 2
// Day 1: min 5 at 23:00, max 9 at 23:40, average 7, above 1200 s, MKT of 5 (2400 s), 9 (1200 s).
// Day 2: min 1 at 00:20, max 9 at 01:00 (its own first), average 5, above 3600 s, below 2400 s.
// Bands of 9600 s: below low1 2400 (25 %), within 2400 (25 %), above high1 4800 (50 %).
TEST(DailyFigures, DaysSplitTheDurationsAtMidnight) {
    const DataFileContent content =
        makeDataset({{"1", "Temperature", celsius()}}, {{"2026-12-01 23:00:00", {5.0f}},
                                                        {"2026-12-01 23:40:00", {9.0f}},
                                                        {"2026-12-02 00:20:00", {1.0f}},
                                                        {"2026-12-02 01:00:00", {9.0f}}});
    const DatasetAnalysis result = analyzeDataset(viewOf(content), dailyWithLimits(8.0, 2.0));
    ASSERT_TRUE(result.days.has_value());
    ASSERT_EQ(result.days->size(), 2U);

    const DayChannelFigures& first = (*result.days)[0].channels.at(0);
    EXPECT_EQ((*result.days)[0].date, QStringLiteral("2026-12-01"));
    EXPECT_EQ(first.min, 5.0);
    EXPECT_EQ(first.minTime, QStringLiteral("2026-12-01 23:00:00"));
    EXPECT_EQ(first.max, 9.0);
    EXPECT_EQ(first.maxTime, QStringLiteral("2026-12-01 23:40:00"));
    EXPECT_EQ(first.average, 7.0);
    EXPECT_EQ(first.timeAboveSec, 1200.0);
    EXPECT_EQ(first.timeBelowSec, 0.0);
    const std::vector<float> values = {5.0f, 9.0f};
    const std::vector<double> weights = {2400.0, 1200.0};
    EXPECT_DOUBLE_EQ(*first.mktCelsius,
                     *meanKineticTemperature(values, weights, kDefaultActivationEnergyKj));

    const DayChannelFigures& second = (*result.days)[1].channels.at(0);
    EXPECT_EQ((*result.days)[1].date, QStringLiteral("2026-12-02"));
    EXPECT_EQ(second.min, 1.0);
    EXPECT_EQ(second.minTime, QStringLiteral("2026-12-02 00:20:00"));
    EXPECT_EQ(second.max, 9.0);
    EXPECT_EQ(second.maxTime, QStringLiteral("2026-12-02 01:00:00"));
    EXPECT_EQ(second.average, 5.0);
    EXPECT_EQ(second.timeAboveSec, 3600.0);
    EXPECT_EQ(second.timeBelowSec, 2400.0);

    const ChannelAnalysis& channel = result.channels.at(0);
    EXPECT_EQ(channel.maxTime, QStringLiteral("2026-12-01 23:40:00"));
    EXPECT_EQ(channel.minTime, QStringLiteral("2026-12-02 00:20:00"));
    ASSERT_TRUE(channel.bands.has_value());
    ASSERT_EQ(channel.bands->size(), 3U);
    EXPECT_EQ((*channel.bands)[0].band, Band::Low2Low1);
    EXPECT_EQ((*channel.bands)[0].percent, 25.0);
    EXPECT_EQ((*channel.bands)[1].band, Band::Within);
    EXPECT_EQ((*channel.bands)[1].percent, 25.0);
    EXPECT_EQ((*channel.bands)[2].band, Band::High1High2);
    EXPECT_EQ((*channel.bands)[2].durationSec, 4800.0);
    EXPECT_EQ((*channel.bands)[2].percent, 50.0);
}

// Under Europe/Berlin the clock skips 02:00 .. 03:00 on 2026-03-29, yet the readings stay as
// written: 00:30 .. 02:30 is two hours, and midnight splits the first sample's hour in halves.
//   03-28 23:30  5   1800 s on the 28th, 1800 s on the 29th
//   03-29 00:30  9   7200 s above 8
//   03-29 02:30  5   the median of 3600 and 7200 s: 5400 s
TEST(DailyFigures, DaylightSavingNightKeepsTheClockReadings) {
    const char* saved = std::getenv("TZ");
    const std::string previous = saved ? saved : "";
    setenv("TZ", "Europe/Berlin", 1);
    tzset();
    const DataFileContent content =
        makeDataset({{"1", "Temperature", celsius()}}, {{"2026-03-28 23:30:00", {5.0f}},
                                                        {"2026-03-29 00:30:00", {9.0f}},
                                                        {"2026-03-29 02:30:00", {5.0f}}});
    const DatasetAnalysis result = analyzeDataset(viewOf(content), dailyWithLimits(8.0, 2.0));
    if (saved)
        setenv("TZ", previous.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();

    ASSERT_EQ(result.days->size(), 2U);
    const DayChannelFigures& day = (*result.days)[1].channels.at(0);
    EXPECT_EQ((*result.days)[1].date, QStringLiteral("2026-03-29"));
    EXPECT_EQ(day.timeAboveSec, 7200.0);
    EXPECT_EQ(day.minTime, QStringLiteral("2026-03-29 02:30:00"));
    EXPECT_EQ(day.maxTime, QStringLiteral("2026-03-29 00:30:00"));
    EXPECT_EQ(bandSeconds(*result.channels[0].bands, Band::Within), 1800.0 + 1800.0 + 5400.0);
    EXPECT_EQ(result.totalSeconds, 3600.0 + 7200.0 + 5400.0);
}

// Two levels a side (low2 0, low1 2, high1 8, high2 12), one minute per sample; a sample at a
// limit is in the inner band:
//   -1 below_low2 | 2 within (at low1) | 1 low2_low1 | 8 within (at high1)
//   10 high1_high2 | 12 high1_high2 (at high2) | 13 above_high2
// Of 420 s: 60, 60, 120, 120, 60, the percents summing to 100.
TEST(DailyFigures, BandsWithTwoLevelsSumToTheWhole) {
    const DataFileContent content =
        makeDataset({{"1", "Temperature", celsius()}}, {{"2026-12-01 08:00:00", {-1.0f}},
                                                        {"2026-12-01 08:01:00", {2.0f}},
                                                        {"2026-12-01 08:02:00", {1.0f}},
                                                        {"2026-12-01 08:03:00", {8.0f}},
                                                        {"2026-12-01 08:04:00", {10.0f}},
                                                        {"2026-12-01 08:05:00", {12.0f}},
                                                        {"2026-12-01 08:06:00", {13.0f}}});
    const DatasetView view = viewOf(content);
    const std::vector<BandFigure> bands =
        bandFigures(view, sampleDurations(view.SampleTime.first(7)), 0, {12.0, 8.0, 2.0, 0.0});
    const std::vector<std::pair<Band, double>> expected = {{Band::BelowLow2, 60.0},
                                                           {Band::Low2Low1, 60.0},
                                                           {Band::Within, 120.0},
                                                           {Band::High1High2, 120.0},
                                                           {Band::AboveHigh2, 60.0}};
    ASSERT_EQ(bands.size(), expected.size());
    double percent = 0.0;
    for (size_t i = 0; i < bands.size(); ++i) {
        EXPECT_EQ(bands[i].band, expected[i].first) << i;
        EXPECT_EQ(bands[i].durationSec, expected[i].second) << i;
        percent += *bands[i].percent;
    }
    EXPECT_DOUBLE_EQ(percent, 100.0);

    // No limits: one band, all of the time.
    const std::vector<BandFigure> plain =
        bandFigures(view, sampleDurations(view.SampleTime.first(7)), 0, {});
    ASSERT_EQ(plain.size(), 1U);
    EXPECT_EQ(plain[0].band, Band::Within);
    EXPECT_EQ(plain[0].percent, 100.0);
}

DataFileContent fiveMinutes() {
    return makeDataset({{"1", "Temperature", celsius()}}, {{"2026-12-01 08:00:00", {4.0f}},
                                                           {"2026-12-01 08:01:00", {8.5f}},
                                                           {"2026-12-01 08:02:00", {9.0f}},
                                                           {"2026-12-01 08:03:00", {5.0f}},
                                                           {"2026-12-01 08:04:00", {1.5f}}});
}

// From and To are inclusive; the selected samples are analysed as a dataset of their own
// (8.5, 9, 5: max 9 at 08:02, min 5 at 08:03, the last lasting the median minute).
TEST(AnalysedRange, BoundsAreInclusiveAndLabelled) {
    const DataFileContent content = fiveMinutes();
    const RangedDataset ranged(viewOf(content), {QStringLiteral("2026-12-01 08:01:00"),
                                                 QStringLiteral("2026-12-01 08:03:00")});
    ASSERT_TRUE(ranged.ok());
    const DatasetAnalysis result = analyzeDataset(ranged.view(), {});
    EXPECT_EQ(result.sampleCount, 3);
    EXPECT_EQ(result.totalSeconds, 180.0);
    EXPECT_EQ(result.channels[0].max, 9.0);
    EXPECT_EQ(result.channels[0].maxTime, QStringLiteral("2026-12-01 08:02:00"));
    EXPECT_EQ(result.channels[0].minTime, QStringLiteral("2026-12-01 08:03:00"));
    EXPECT_EQ(ranged.label().from, QStringLiteral("2026-12-01 08:01:00"));

    // Only a start: to the last sample, which the label then names.
    const RangedDataset open(viewOf(content), {QStringLiteral("2026-12-01 08:03:30"), {}});
    EXPECT_EQ(open.view().SampleCount, 1);
    EXPECT_EQ(open.label().to, QStringLiteral("2026-12-01 08:04:00"));
    const RangedDataset whole(viewOf(content), {});
    EXPECT_EQ(whole.view().SampleCount, 5);
    EXPECT_EQ(whole.label().from, QStringLiteral("2026-12-01 08:00:00"));
}

TEST(AnalysedRange, BadBoundsAndUnreadableTimesAreRefused) {
    EXPECT_TRUE(checkRangeBounds({QStringLiteral("2026-12-01 08:00:00"), {}}).isEmpty());
    EXPECT_TRUE(checkRangeBounds({QStringLiteral("2026-12-01 8:00:00"), {}}).contains("--from"));
    EXPECT_TRUE(checkRangeBounds({{}, QStringLiteral("2026-02-30 08:00:00")}).contains("--to"));
    EXPECT_TRUE(checkRangeBounds(
                    {QStringLiteral("2026-12-02 00:00:00"), QStringLiteral("2026-12-01 00:00:00")})
                    .contains("after"));

    const DataFileContent content =
        makeDataset({{"1", "Temperature", celsius()}},
                    {{"2026-12-01 08:00:00", {4.0f}}, {"2026-12-01 8:01:00", {5.0f}}});
    EXPECT_FALSE(RangedDataset(viewOf(content), {QStringLiteral("2026-12-01 08:00:00"), {}}).ok());
    EXPECT_TRUE(RangedDataset(viewOf(content), {}).ok());
}

} // namespace
