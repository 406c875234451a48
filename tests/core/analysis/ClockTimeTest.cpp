/*
 * Checks how time texts become seconds and how seconds become sample durations. clockSeconds reads
 * one text or gives no value, and clockText turns the seconds back into the same text.
 * sampleDurations works on a whole list: each sample lasts until the next one, and the last, which
 * has no next, gets the median of the steps. A single unreadable text makes the whole result
 * unknown, so the strictness tested first decides whether the later figures exist.
 */
#include "core/analysis/ClockTime.h"
#include "core/analysis/SampleDurations.h"

#include <gtest/gtest.h>

#include <vector>

using namespace korvalo::analysis;

TEST(ClockTime, ReadsOnlyTheZeroPaddedForm) {
    const char* rejected[] = {
        "2026-12-01 8:00:00",  "2026/12/01 08:00:00",
        "2026-12-01 08:00",    "2026-12-01",
        "2026-13-01 08:00:00", "2026-02-30 08:00:00",
        "2026-12-01 24:00:00", " 2026-12-01 08:00:00",
        "2026-12-01T08:00:00", "",
    };
    for (const char* text : rejected)
        EXPECT_FALSE(clockSeconds(QString::fromLatin1(text))) << text;
    // The counterpart to the list above: a reader that rejected everything would pass the loop but
    // fail here.
    ASSERT_TRUE(clockSeconds(QStringLiteral("2026-12-01 08:00:00")));
}

// The second difference is one second to midnight plus the 86400 seconds of 29 February, 86401 in
// all; without the leap day it would be 1.
TEST(ClockTime, DifferencesArePlainClockArithmetic) {
    // A European daylight-saving night (2026-03-29, clocks forward at 02:00): the readings
    // are taken as written, so 01:30 to 03:30 is two hours, not one.
    const auto before = clockSeconds(QStringLiteral("2026-03-29 01:30:00"));
    const auto after = clockSeconds(QStringLiteral("2026-03-29 03:30:00"));
    EXPECT_EQ(*after - *before, 7200);
    // Across a month end and a leap day.
    EXPECT_EQ(*clockSeconds(QStringLiteral("2028-03-01 00:00:00")) -
                  *clockSeconds(QStringLiteral("2028-02-28 23:59:59")),
              86401);
    // The round trip covers a year end, a year start and a leap day, where a wrong conversion of
    // the date would show.
    for (const char* text : {"2026-12-31 23:59:59", "2000-01-01 00:00:00", "2028-02-29 12:34:56"})
        EXPECT_EQ(clockText(*clockSeconds(QString::fromLatin1(text))), QString::fromLatin1(text));
}

namespace {

SampleDurations durationsOf(std::initializer_list<const char*> texts) {
    std::vector<QString> times;
    for (const char* text : texts)
        times.push_back(QString::fromLatin1(text));
    return sampleDurations(times);
}

} // namespace

// Steps that are zero or negative count as 0 seconds and are reported separately, so a clock set
// back never shortens the total. A single sample has no step to take a median of; it lasts 0
// seconds, yet its durations are known.
TEST(SampleDurations, LastSampleLastsTheMedianInterval) {
    const struct {
        const char* name;
        std::vector<const char*> times;
        std::vector<double> seconds;
        int nonIncreasing;
    } cases[] = {
        // intervals 60, 120, 30: median 60
        {"odd count",
         {"2026-12-01 00:00:00", "2026-12-01 00:01:00", "2026-12-01 00:03:00",
          "2026-12-01 00:03:30"},
         {60, 120, 30, 60},
         0},
        // intervals 60, 120, 120, 60: middles 60 and 120, median 90
        {"even count",
         {"2026-12-01 00:00:00", "2026-12-01 00:01:00", "2026-12-01 00:03:00",
          "2026-12-01 00:05:00", "2026-12-01 00:06:00"},
         {60, 120, 120, 60, 90},
         0},
        // steps 60, 0, -30 count as 60, 0, 0; two of them are reported; median 0
        {"steps not increasing",
         {"2026-12-01 00:00:00", "2026-12-01 00:01:00", "2026-12-01 00:01:00",
          "2026-12-01 00:00:30"},
         {60, 0, 0, 0},
         2},
        {"one sample", {"2026-12-01 00:00:00"}, {0}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<QString> times;
        for (const char* text : c.times)
            times.push_back(QString::fromLatin1(text));
        const SampleDurations durations = sampleDurations(times);
        ASSERT_TRUE(durations.known);
        // Exact comparison works because whole and half seconds have an exact form in a double.
        EXPECT_EQ(durations.seconds, c.seconds);
        EXPECT_EQ(durations.nonIncreasingSteps, c.nonIncreasing);
        // The total includes the assumed length of the last sample: the odd case gives 60 + 120 +
        // 30 + 60 = 270 seconds, not 210.
        double total = 0;
        for (double s : c.seconds)
            total += s;
        EXPECT_EQ(durations.totalSeconds, total);
    }
}

// The hour of the middle text has one digit. The two good texts are not used to fill the gap: the
// list comes back empty. Look at known before the total, since 0 is also the valid total of a
// single sample.
TEST(SampleDurations, OneUnreadableTimeMakesEveryDurationUnknown) {
    const SampleDurations durations =
        durationsOf({"2026-12-01 00:00:00", "2026-12-01 0:01:00", "2026-12-01 00:02:00"});
    EXPECT_FALSE(durations.known);
    EXPECT_TRUE(durations.seconds.empty());
    EXPECT_EQ(durations.totalSeconds, 0.0);
}
