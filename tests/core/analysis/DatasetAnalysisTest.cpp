// The analysis figures on datasets small enough to work out by hand; each case's comment shows
// the working.
#include "AnalysisFixture.h"

#include "core/analysis/Climate.h"
#include "core/analysis/DatasetAnalysis.h"
#include "core/analysis/Fahrenheit.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace korvalo;
using namespace korvalo::analysis;
using korvalo::testing::celsius;
using korvalo::testing::makeDataset;

namespace {

AnalysisOptions limitsOnFirst(std::optional<double> high, std::optional<double> low) {
    AnalysisOptions options;
    options.limits[0] = {high, low};
    return options;
}

// One temperature channel sampled every minute:
//   00:00 26.0  above 25.1  \ excursion 1 (at the start): 00:00 .. 00:02, 120 s, extreme 27.5
//   00:01 27.5  above       /
//   00:02 25.1  exactly at the limit: not outside
//   00:03 22.0
//   00:04 19.5  below 20    excursion 2 (one sample): 00:04 .. 00:05, 60 s, extreme 19.5
//   00:05 25.5  above       excursion 3 (at the end): 00:05 .. 00:06 (last + median 60 s)
// Total 360 s; above 180 s (50 %), below 60 s (16.67 %).
// Degree-minutes above (26 - 25.1) + (27.5 - 25.1) + (25.5 - 25.1) = 3.7; below 20 - 19.5 = 0.5.
DataFileContent minuteSeries() {
    return makeDataset({{"1", "Temperature", celsius()}}, {{"2026-12-01 00:00:00", {26.0f}},
                                                           {"2026-12-01 00:01:00", {27.5f}},
                                                           {"2026-12-01 00:02:00", {25.1f}},
                                                           {"2026-12-01 00:03:00", {22.0f}},
                                                           {"2026-12-01 00:04:00", {19.5f}},
                                                           {"2026-12-01 00:05:00", {25.5f}}});
}

} // namespace

TEST(DatasetAnalysis, ExcursionsAtTheStartTheEndAndOneSampleLong) {
    const DataFileContent data = minuteSeries();
    const DatasetAnalysis analysis = analyzeDataset(viewOf(data), limitsOnFirst(25.1, 20.0));
    ASSERT_EQ(analysis.channels.size(), 1u);
    const ChannelAnalysis& ch = analysis.channels[0];
    EXPECT_TRUE(analysis.durationsKnown);
    EXPECT_EQ(analysis.totalSeconds, 360.0);

    const struct {
        Side side;
        const char* start;
        const char* end;
        double seconds;
        double extreme;
        int first;
    } expected[] = {
        {Side::Above, "2026-12-01 00:00:00", "2026-12-01 00:02:00", 120, 27.5, 0},
        {Side::Below, "2026-12-01 00:04:00", "2026-12-01 00:05:00", 60, 19.5, 4},
        {Side::Above, "2026-12-01 00:05:00", "2026-12-01 00:06:00", 60, 25.5, 5},
    };
    ASSERT_EQ(ch.excursions.size(), std::size(expected));
    for (size_t e = 0; e < std::size(expected); ++e) {
        SCOPED_TRACE(e);
        const Excursion& got = ch.excursions[e];
        EXPECT_EQ(got.side, expected[e].side);
        EXPECT_EQ(got.start, QString::fromLatin1(expected[e].start));
        EXPECT_EQ(got.end, QString::fromLatin1(expected[e].end));
        EXPECT_EQ(got.durationSec, expected[e].seconds);
        EXPECT_EQ(got.extreme, expected[e].extreme);
        EXPECT_EQ(got.firstSample, expected[e].first);
    }
    EXPECT_EQ(ch.excursionsAbove, 2);
    EXPECT_EQ(ch.excursionsBelow, 1);
    EXPECT_EQ(ch.longestExcursion, 0);
    EXPECT_EQ(ch.samplesAbove, 3); // the sample at exactly 25.1 is not among them
    EXPECT_EQ(ch.timeAboveSec, 180.0);
    EXPECT_EQ(ch.timeBelowSec, 60.0);
    EXPECT_DOUBLE_EQ(*ch.percentAbove, 50.0);
    EXPECT_DOUBLE_EQ(*ch.percentBelow, 100.0 / 6.0);
    EXPECT_NEAR(*ch.degreeMinutesAbove, 3.7, 1e-5);
    EXPECT_NEAR(*ch.degreeMinutesBelow, 0.5, 1e-12);
}

TEST(DatasetAnalysis, LimitsAreComparedAsStoredFloats) {
    // 25.1 has no exact binary form; the stored 25.1f equals the limit 25.1 converted to a
    // float, so it is inside, while the next float up is outside.
    const float next = std::nextafter(25.1f, 30.0f);
    const DataFileContent data =
        makeDataset({{"1", "T", celsius()}},
                    {{"2026-12-01 00:00:00", {25.1f}}, {"2026-12-01 00:01:00", {next}}});
    const DatasetAnalysis analysis = analyzeDataset(viewOf(data), limitsOnFirst(25.1, 25.1));
    const ChannelAnalysis& ch = analysis.channels[0];
    ASSERT_EQ(ch.excursions.size(), 1u);
    EXPECT_EQ(ch.excursions[0].firstSample, 1);
    EXPECT_EQ(ch.excursionsBelow, 0);
}

TEST(DatasetAnalysis, IrregularIntervalsWeighEachSampleByItsOwnStep) {
    // Steps 60, 120, 30 s; the last sample lasts the median, 60 s. Total 270 s.
    //   00:00:00 11 above 10  \ excursion 1: 60 + 120 = 180 s, ends 00:03:00
    //   00:01:00 11 above     /
    //   00:03:00  5
    //   00:03:30 12 above       excursion 2: 60 s, ends 00:04:30
    // Above 240 s of 270 s; degree-minutes 1 x 1 + 1 x 2 + 2 x 1 = 5.
    const DataFileContent data =
        makeDataset({{"1", "T", celsius()}}, {{"2026-12-01 00:00:00", {11}},
                                              {"2026-12-01 00:01:00", {11}},
                                              {"2026-12-01 00:03:00", {5}},
                                              {"2026-12-01 00:03:30", {12}}});
    const ChannelAnalysis ch =
        analyzeDataset(viewOf(data), limitsOnFirst(10.0, std::nullopt)).channels[0];
    ASSERT_EQ(ch.excursions.size(), 2u);
    EXPECT_EQ(ch.excursions[0].durationSec, 180.0);
    EXPECT_EQ(ch.excursions[0].end, QStringLiteral("2026-12-01 00:03:00"));
    EXPECT_EQ(ch.excursions[1].durationSec, 60.0);
    EXPECT_EQ(ch.excursions[1].end, QStringLiteral("2026-12-01 00:04:30"));
    EXPECT_EQ(ch.timeAboveSec, 240.0);
    EXPECT_DOUBLE_EQ(*ch.percentAbove, 240.0 / 270.0 * 100.0);
    EXPECT_DOUBLE_EQ(*ch.degreeMinutesAbove, 5.0);
    // No low limit: nothing below is reported, not even zero.
    EXPECT_FALSE(ch.timeBelowSec);
    EXPECT_FALSE(ch.degreeMinutesBelow);
    EXPECT_EQ(ch.longestExcursion, 0);
}

TEST(DatasetAnalysis, UnreadableTimesGiveCountsButNoDurations) {
    // The second time text is not zero-padded: every duration-based figure is unknown, the
    // excursions are still found and MKT weighs the samples alike.
    const DataFileContent data =
        makeDataset({{"1", "T", celsius()}}, {{"2026-12-01 00:00:00", {30}},
                                              {"2026-12-01 0:01:00", {20}},
                                              {"2026-12-01 00:02:00", {31}},
                                              {"2026-12-01 00:03:00", {32}}});
    const DatasetAnalysis analysis =
        analyzeDataset(viewOf(data), limitsOnFirst(25.0, std::nullopt));
    EXPECT_FALSE(analysis.durationsKnown);
    const ChannelAnalysis& ch = analysis.channels[0];
    ASSERT_EQ(ch.excursions.size(), 2u);
    EXPECT_EQ(ch.excursions[0].end, QStringLiteral("2026-12-01 0:01:00")); // the text as stored
    EXPECT_FALSE(ch.excursions[0].durationSec);
    EXPECT_FALSE(ch.excursions[1].end); // last time + an unknown duration
    EXPECT_EQ(ch.longestExcursion, 1);  // by sample count: 2 against 1
    EXPECT_EQ(ch.samplesAbove, 3);
    EXPECT_FALSE(ch.timeAboveSec);
    EXPECT_FALSE(ch.percentAbove);
    EXPECT_FALSE(ch.degreeMinutesAbove);
    const std::vector<float> values = {30, 20, 31, 32};
    const std::vector<double> equal(4, 1.0);
    EXPECT_DOUBLE_EQ(*ch.mkt, *meanKineticTemperature(values, equal, 83.144));
}

TEST(DatasetAnalysis, OneSampleLastsNothing) {
    const DataFileContent data =
        makeDataset({{"1", "T", celsius()}}, {{"2026-12-01 00:00:00", {8}}});
    const ChannelAnalysis ch =
        analyzeDataset(viewOf(data), limitsOnFirst(5.0, std::nullopt)).channels[0];
    ASSERT_EQ(ch.excursions.size(), 1u);
    EXPECT_EQ(ch.excursions[0].durationSec, 0.0);
    EXPECT_EQ(ch.excursions[0].end, QStringLiteral("2026-12-01 00:00:00"));
    EXPECT_EQ(ch.timeAboveSec, 0.0);
    EXPECT_FALSE(ch.percentAbove); // no share of a total of 0 s
    EXPECT_EQ(ch.degreeMinutesAbove, 0.0);
    EXPECT_DOUBLE_EQ(*ch.mkt, 8.0);
    EXPECT_EQ(ch.max, 8.0);
    EXPECT_EQ(ch.average, 8.0);
}

TEST(DatasetAnalysis, WithoutLimitsNothingIsOutside) {
    const DataFileContent data = minuteSeries();
    const ChannelAnalysis ch = analyzeDataset(viewOf(data), AnalysisOptions{}).channels[0];
    EXPECT_TRUE(ch.excursions.empty());
    EXPECT_FALSE(ch.timeAboveSec);
    EXPECT_FALSE(ch.timeBelowSec);
    EXPECT_EQ(ch.longestExcursion, -1);
    EXPECT_EQ(ch.max, 27.5);
    EXPECT_EQ(ch.min, 19.5);
}

TEST(MeanKineticTemperature, ConstantTemperatureIsItself) {
    const std::vector<float> values(5, 21.5f);
    const std::vector<double> weights = {60, 60, 30, 90, 60};
    EXPECT_NEAR(*meanKineticTemperature(values, weights, 83.144), 21.5, 1e-9);
}

TEST(MeanKineticTemperature, TwentyAndThirtyInEqualTime) {
    // ΔH/R = 83144 / 8.314462618 = 9999.92 K; T = 293.15 K and 303.15 K half the time each:
    // MKT = (ΔH/R) / -ln((e^(-ΔH/(R·293.15)) + e^(-ΔH/(R·303.15))) / 2) - 273.15 ≈ 26.26 °C,
    // above the arithmetic mean 25 °C because warm hours weigh more.
    const double a = 83144.0 / 8.314462618;
    const double expected =
        a / -std::log((std::exp(-a / 293.15) + std::exp(-a / 303.15)) / 2.0) - 273.15;
    EXPECT_NEAR(expected, 26.26, 0.01);
    const DataFileContent data = makeDataset(
        {{"1", "T", celsius()}}, {{"2026-12-01 00:00:00", {20}}, {"2026-12-01 01:00:00", {30}}});
    const ChannelAnalysis ch = analyzeDataset(viewOf(data), AnalysisOptions{}).channels[0];
    EXPECT_NEAR(*ch.mkt, expected, 1e-9);
    // A smaller activation energy weighs the warm hour less.
    AnalysisOptions lower;
    lower.activationEnergyKj = 60.0;
    EXPECT_LT(*analyzeDataset(viewOf(data), lower).channels[0].mkt, expected);
}

TEST(MeanKineticTemperature, OnlyForTemperatureChannels) {
    const DataFileContent data =
        makeDataset({{"1", "T", QStringLiteral(" \u2103 ")}, {"2", "H", QStringLiteral("%RH")}},
                    {{"2026-12-01 00:00:00", {20, 50}}});
    const DatasetAnalysis analysis = analyzeDataset(viewOf(data), AnalysisOptions{});
    EXPECT_TRUE(analysis.channels[0].mkt);
    EXPECT_FALSE(analysis.channels[1].mkt);
    EXPECT_FALSE(meanKineticTemperature(std::vector<float>{-300.0f}, std::vector<double>{1}, 83.1));
    EXPECT_FALSE(meanKineticTemperature(std::vector<float>{20.0f}, std::vector<double>{1}, 0.0));
}

TEST(DewPoint, MagnusOverWater) {
    EXPECT_NEAR(dewPoint(20.0, 50.0), 9.3, 0.05);
    EXPECT_NEAR(dewPoint(25.0, 100.0), 25.0, 1e-12);
    // 20 °C saturated holds 17.3 g/m³; half of it at 50 %RH.
    EXPECT_NEAR(absoluteHumidity(20.0, 100.0), 17.3, 0.1);
    EXPECT_NEAR(absoluteHumidity(20.0, 50.0), absoluteHumidity(20.0, 100.0) / 2.0, 1e-12);
}

TEST(DewPoint, PairsTheFirstTemperatureWithTheFirstHumidityChannel) {
    // Channels: °C, °C, %RH: the dew point pairs channel 1 with channel 3. Samples a minute
    // apart; RH 0 and 101 are skipped. At 25 °C / 100 %RH the dew point equals the
    // temperature, so that minute is near condensation; at 20 °C / 50 % the margin is 10.7 °C.
    const DataFileContent data = makeDataset(
        {{"1", "T1", celsius()}, {"2", "T2", celsius()}, {"3", "RH", QStringLiteral("%RH")}},
        {{"2026-12-01 00:00:00", {20, 0, 50}},
         {"2026-12-01 00:01:00", {25, 0, 100}},
         {"2026-12-01 00:02:00", {22, 0, 0}},
         {"2026-12-01 00:03:00", {21, 0, 101}}});
    const DatasetAnalysis analysis = analyzeDataset(viewOf(data), AnalysisOptions{});
    ASSERT_TRUE(analysis.dewPoint);
    const DewPointAnalysis& dew = *analysis.dewPoint;
    EXPECT_EQ(dew.temperatureChannel, 1);
    EXPECT_EQ(dew.humidityChannel, 3);
    EXPECT_EQ(dew.used, 2);
    EXPECT_EQ(dew.skipped, 2);
    EXPECT_NEAR(*dew.max, 25.0, 1e-9);
    EXPECT_NEAR(*dew.min, dewPoint(20, 50), 1e-12);
    EXPECT_NEAR(*dew.average, (25.0 + dewPoint(20, 50)) / 2.0, 1e-12);
    EXPECT_EQ(dew.nearCondensationSec, 60.0);
    EXPECT_NEAR(*dew.absoluteAverage, (absoluteHumidity(20, 50) + absoluteHumidity(25, 100)) / 2,
                1e-12);

    const DataFileContent dry =
        makeDataset({{"1", "T", celsius()}}, {{"2026-12-01 00:00:00", {20}}});
    EXPECT_FALSE(analyzeDataset(viewOf(dry), AnalysisOptions{}).dewPoint);
}

TEST(Fahrenheit, ConvertsTemperatureFiguresAndScalesDifferences) {
    const DataFileContent data = minuteSeries();
    DatasetAnalysis analysis = analyzeDataset(viewOf(data), limitsOnFirst(25.1, 20.0));
    const ChannelAnalysis celsiusChannel = analysis.channels[0];
    toFahrenheit(analysis);
    toFahrenheit(analysis); // converting twice changes nothing
    const ChannelAnalysis& ch = analysis.channels[0];
    EXPECT_EQ(ch.unit, QStringLiteral("\u00B0F"));
    EXPECT_DOUBLE_EQ(ch.max, 27.5 * 1.8 + 32);
    EXPECT_DOUBLE_EQ(*ch.limits.low, 68.0);
    EXPECT_DOUBLE_EQ(*ch.degreeMinutesBelow, 0.5 * 1.8); // no offset on a difference
    EXPECT_DOUBLE_EQ(*ch.mkt, *celsiusChannel.mkt * 1.8 + 32);
    EXPECT_DOUBLE_EQ(ch.excursions[1].extreme, 19.5 * 1.8 + 32);
    EXPECT_EQ(ch.timeAboveSec, celsiusChannel.timeAboveSec);

    // Limits typed in °F: 77 °F is 25 °C; a humidity limit stays as typed.
    const DataFileContent pair =
        makeDataset({{"1", "T", celsius()}, {"2", "H", QStringLiteral("%RH")}},
                    {{"2026-12-01 00:00:00", {20, 50}}});
    LimitSet typed{};
    typed[0].high = 77.0;
    typed[1].high = 80.0;
    const LimitSet limits = limitsToCelsius(typed, viewOf(pair));
    EXPECT_DOUBLE_EQ(*limits[0].high, 25.0);
    EXPECT_EQ(*limits[1].high, 80.0);
}
