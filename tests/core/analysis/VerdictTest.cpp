// The verdict under alarm profiles on one temperature channel; each case lists its samples
// (seconds after 08:00:00 and value) and the durations they stand for.
#include "AnalysisFixture.h"

#include "core/analysis/AlarmProfile.h"
#include "core/analysis/Verdict.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

using namespace korvalo;
using namespace korvalo::analysis;
using korvalo::testing::celsius;

namespace {

// A channel-1 dataset of (seconds after 08:00:00, °C) samples.
DataFileContent series(const std::vector<std::pair<int, float>>& samples) {
    // Starts with the channel and no rows; the loop below adds the rows, keeping the times and
    // values the same length.
    DataFileContent content = korvalo::testing::makeDataset({{"1", "Temperature", celsius()}}, {});
    for (const auto& [seconds, value] : samples) {
        // Whole minutes go straight into the minute field, so 270 becomes 08:04:30. There is no
        // carry into the hour: samples have to stay below 3600 seconds, since 3600 would give
        // 08:60:00.
        content.SampleTime.push_back(QStringLiteral("2026-12-01 08:%1:%2")
                                         .arg(seconds / 60, 2, 10, QLatin1Char('0'))
                                         .arg(seconds % 60, 2, 10, QLatin1Char('0')));
        // The braces set every slot to zero, so the slots of channels that are not recorded hold a
        // defined value.
        std::array<float, kChannelSlots> values{};
        values[0] = value;
        content.SampleValue.push_back(values);
    }
    // The count is a field of its own and does not follow the vectors, so it is set after the last
    // row is added.
    content.SampleCount = static_cast<int32_t>(content.SampleTime.size());
    return content;
}

// Builds a profile with one level on channel 1. The allowance is given in minutes and stored in
// seconds, so 1.0 becomes 60.0. No other level is set, so any reason in a verdict comes from this
// one.
AlarmProfile oneLevel(AlarmLevel level, double limit, Allowance::Kind kind, double minutes) {
    AlarmProfile profile;
    profile.name = QStringLiteral("Test");
    profile.level(0, level) = AlarmLimit{limit, {kind, minutes * 60.0}};
    return profile;
}

// measured is the time in seconds that the reason must report: the longest excursion for a single
// allowance, the sum for a cumulative one. It is compared only when alarm is true, as there is no
// reason to read otherwise.
struct AllowanceCase {
    const char* what;
    Allowance::Kind kind;
    int lastStep; // seconds the second excursion lasts
    bool alarm;
    double measured;
};

// 08:00:00 5, 08:01:00 9 (60 s), 08:02:00 5, 08:03:00 9 (lastStep s), then 5, 5 a minute apart.
// Above 8 °C: two excursions of 60 s and lastStep s. A single 1-minute allowance sees the longer
// one; a cumulative 2-minute allowance sees 60 + lastStep.
class Allowances : public ::testing::TestWithParam<AllowanceCase> {};

TEST_P(Allowances, AlarmOnlyWhenTheTimeBeyondExceedsTheAllowance) {
    const AllowanceCase& c = GetParam();
    // A sample lasts until the next one, so the time of the sample that returns to 5 sets the
    // length of the second excursion: with lastStep 61 it is at 241 s.
    const int back = 180 + c.lastStep;
    // The last sample has no successor to set its duration. Ending on values below the limit keeps
    // that duration out of the measured time.
    const DataFileContent data =
        series({{0, 5}, {60, 9}, {120, 5}, {180, 9}, {back, 5}, {back + 60, 5}});
    const double minutes = c.kind == Allowance::Kind::Single ? 1.0 : 2.0;
    const std::optional<Verdict> verdict =
        judgeDataset(viewOf(data), oneLevel(AlarmLevel::High1, 8.0, c.kind, minutes));
    ASSERT_TRUE(verdict);
    EXPECT_EQ(verdict->alarm, c.alarm);
    ASSERT_EQ(verdict->channels.size(), 1u);
    EXPECT_EQ(verdict->channels[0].alarm, c.alarm);
    // Has to stop the test on failure, because reasons[0] is read next.
    ASSERT_EQ(verdict->reasons.size(), c.alarm ? 1u : 0u);
    if (c.alarm) {
        EXPECT_EQ(verdict->reasons[0].measuredSec, c.measured);
    }
}

// The cases lie one second either side of each allowance and exactly on it. Time equal to the
// allowance is still accepted: a longest excursion of 60 s against 60 s, or 60 + 60 = 120 s
// against 120 s. One second more gives the alarm, with 61 s and 121 s measured.
INSTANTIATE_TEST_SUITE_P(
    UnderAtOver, Allowances,
    ::testing::Values(AllowanceCase{"single_under", Allowance::Kind::Single, 59, false, 0},
                      AllowanceCase{"single_at", Allowance::Kind::Single, 60, false, 0},
                      AllowanceCase{"single_over", Allowance::Kind::Single, 61, true, 61},
                      AllowanceCase{"cumulative_under", Allowance::Kind::Cumulative, 59, false, 0},
                      AllowanceCase{"cumulative_at", Allowance::Kind::Cumulative, 60, false, 0},
                      AllowanceCase{"cumulative_over", Allowance::Kind::Cumulative, 61, true, 121}),
    [](const auto& testCase) { return std::string(testCase.param.what); });

// 08:00:00 5, 08:01:00 13 (60 s), 08:02:00 9 (60 s), 08:03:00 13 (90 s), 08:04:30 5, 08:05:30 5.
// Above 12: excursions of 60 s and 90 s, the longer over a single 1 minute. Above 8: one run
// 08:01:00 .. 08:04:30 of 210 s, over a cumulative 3 minutes. Nothing below 2.
TEST(Verdict, TwoLevelsGiveOneReasonEachInLevelOrderWithTheirTexts) {
    // The 9 between the two 13s is below 12 but above 8, so it splits the High 2 time into two
    // excursions and leaves the High 1 time in one piece.
    const DataFileContent data =
        series({{0, 5}, {60, 13}, {120, 9}, {180, 13}, {270, 5}, {330, 5}});
    AlarmProfile profile = oneLevel(AlarmLevel::High2, 12.0, Allowance::Kind::Single, 1.0);
    // Written straight into the profile, so the allowance is in seconds here, not in minutes as
    // for oneLevel.
    profile.level(0, AlarmLevel::High1) = AlarmLimit{8.0, {Allowance::Kind::Cumulative, 180.0}};
    // This level is judged too, but no sample falls below 2, so it must add no reason to the two
    // expected.
    profile.level(0, AlarmLevel::Low1) = AlarmLimit{2.0, {}};
    const std::optional<Verdict> verdict = judgeDataset(viewOf(data), profile);
    ASSERT_TRUE(verdict);
    EXPECT_TRUE(verdict->alarm);
    ASSERT_EQ(verdict->reasons.size(), 2u);
    EXPECT_EQ(verdict->reasons[0].level, AlarmLevel::High2);
    // A single allowance reports only the longest excursion, 90 s as 0:01:30, and not the 150 s
    // that both make together.
    EXPECT_EQ(verdictReasonText(verdict->reasons[0]),
              QStringLiteral("High 2 (12.00 \u00B0C): one excursion of 0:01:30, allowed 0:01:00 "
                             "single"));
    EXPECT_EQ(verdict->reasons[1].level, AlarmLevel::High1);
    EXPECT_EQ(verdictReasonText(verdict->reasons[1]),
              QStringLiteral("High 1 (8.00 \u00B0C): 0:03:30 in all, allowed 0:03:00 "
                             "cumulative"));
    EXPECT_EQ(verdictResultText(verdict->alarm), QStringLiteral("Alarm"));
}

// The two windows are in minutes, measured in seconds. measured is checked only for the cases that
// expect an alarm.
struct IgnoreCase {
    const char* what;
    double startMinutes;
    double endMinutes;
    bool alarm;
    double measured;
};

// 08:00 13, 08:01 13, 08:02 5, 08:03 5, 08:04 13, 08:05 13; the last lasts the median minute,
// so the data ends 08:06. Ignoring 2 minutes at each end leaves 08:02 and 08:03 only.
class IgnoreWindows : public ::testing::TestWithParam<IgnoreCase> {};

TEST_P(IgnoreWindows, SamplesInTheIgnoredMinutesCountForNoLevel) {
    const IgnoreCase& c = GetParam();
    const DataFileContent data =
        series({{0, 13}, {60, 13}, {120, 5}, {180, 5}, {240, 13}, {300, 13}});
    // With a cumulative allowance of 0, one sample left above 8 is enough for an alarm, and the
    // measured time is the sum of those left. It shows exactly which samples the windows removed.
    AlarmProfile profile = oneLevel(AlarmLevel::High1, 8.0, Allowance::Kind::Cumulative, 0.0);
    profile.ignoreStartMinutes = c.startMinutes;
    profile.ignoreEndMinutes = c.endMinutes;
    const std::optional<Verdict> verdict = judgeDataset(viewOf(data), profile);
    ASSERT_TRUE(verdict);
    EXPECT_EQ(verdict->alarm, c.alarm);
    if (c.alarm) {
        ASSERT_EQ(verdict->reasons.size(), 1u);
        EXPECT_EQ(verdict->reasons[0].measuredSec, c.measured);
    }
}

// Four samples of 60 s are above the limit, two at each end, which gives 240 with no window.
// "start_short" drops 08:00, 08:04 and 08:05, leaving 08:01 with 60 s; "end_short" drops 08:00,
// 08:01 and 08:05, leaving 08:04. "start_only" keeps the two at the end, 120 s.
INSTANTIATE_TEST_SUITE_P(StartAndEnd, IgnoreWindows,
                         ::testing::Values(IgnoreCase{"none", 0, 0, true, 240},
                                           IgnoreCase{"both", 2, 2, false, 0},
                                           IgnoreCase{"start_short", 1, 2, true, 60},
                                           IgnoreCase{"end_short", 2, 1, true, 60},
                                           IgnoreCase{"start_only", 2, 0, true, 120}),
                         [](const auto& testCase) { return std::string(testCase.param.what); });

// Comparing times alone would miss this, as 0 s does not exceed an allowance of 0 s. With a zero
// allowance, being beyond the limit has to be enough, and the reason then reports 0 s.
TEST(Verdict, ZeroAllowanceCatchesASampleOfNoDuration) {
    // One sample: its duration is 0 s, yet it is beyond the limit.
    const DataFileContent data = series({{0, 9}});
    const std::optional<Verdict> verdict =
        judgeDataset(viewOf(data), oneLevel(AlarmLevel::High1, 8.0, Allowance::Kind::Single, 0));
    ASSERT_TRUE(verdict);
    EXPECT_TRUE(verdict->alarm);
    EXPECT_EQ(verdict->reasons[0].measuredSec, 0.0);
}

TEST(Verdict, LowLevelsAndTheCustomProfileOfPlainLimits) {
    // Below 2 °C: 08:01 for 60 s. Custom: low1 2 single 0, high1 8 not reached.
    const DataFileContent data = series({{0, 5}, {60, 1.5f}, {120, 5}});
    LimitSet limits{};
    // The high limit comes first, then the low one.
    limits[0] = {8.0, 2.0};
    const AlarmProfile custom = customProfile(limits);
    EXPECT_EQ(custom.name, QStringLiteral("Custom"));
    // Going from plain limits to a profile and back must lose nothing, including the channels with
    // no limits.
    EXPECT_EQ(profileLimits(custom), limits);
    const std::optional<Verdict> verdict = judgeDataset(viewOf(data), custom);
    ASSERT_TRUE(verdict);
    ASSERT_EQ(verdict->reasons.size(), 1u);
    EXPECT_EQ(verdictReasonText(verdict->reasons[0]),
              QStringLiteral("Low 1 (2.00 \u00B0C): one excursion of 0:01:00, allowed 0:00:00 "
                             "single"));
}

// An empty result means that nothing was judged, and must be kept apart from a verdict without an
// alarm, which reads "Accepted". That is why the last part sets a limit of 10, which the highest
// sample, 9, does not reach.
TEST(Verdict, NoLevelOnTheDatasetsChannelsGivesNoVerdict) {
    const DataFileContent data = series({{0, 5}, {60, 9}});
    EXPECT_FALSE(judgeDataset(viewOf(data), customProfile(LimitSet{})));
    AlarmProfile elsewhere;
    elsewhere.level(2, AlarmLevel::High1) = AlarmLimit{8.0, {}}; // channel 3 is not recorded
    EXPECT_FALSE(judgeDataset(viewOf(data), elsewhere));
    const std::optional<Verdict> accepted =
        judgeDataset(viewOf(data), oneLevel(AlarmLevel::High1, 10.0, Allowance::Kind::Single, 0));
    ASSERT_TRUE(accepted);
    EXPECT_FALSE(accepted->alarm);
    EXPECT_EQ(verdictResultText(accepted->alarm), QStringLiteral("Accepted"));
}

// Hours have no leading zero and do not roll over into days: 93600 s is 26 × 3600 and stays
// 26:00:00. Minutes and seconds always take two digits in these texts, as in 4320 = 3600 + 12 ×
// 60, 1:12:00.
TEST(Verdict, DurationsAsHoursMinutesSeconds) {
    EXPECT_EQ(verdictDurationText(2520), QStringLiteral("0:42:00"));
    EXPECT_EQ(verdictDurationText(4320), QStringLiteral("1:12:00"));
    EXPECT_EQ(verdictDurationText(93600), QStringLiteral("26:00:00"));
}

} // namespace
