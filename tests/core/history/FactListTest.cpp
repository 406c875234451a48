/*
 * Checks the label and value rows that buildFactRows makes from the user record, and the helpers
 * that turn numbers and times into display text. The dataset tests work on one shared record
 * reached through user(): resetUser clears it, fillDataset loads samples, ComputeStatistics
 * derives the channel figures, and buildFactRows reads the outcome, in that order. The interval
 * and number tests call their helpers directly and need no record.
 */
#include "support/core/HistoryDataset.h"

#include "core/history/FactList.h"
#include "core/history/ValueText.h"
#include "core/state/Statistics.h"
#include "core/state/User.h"

#include <gtest/gtest.h>

using namespace korvalo;
using namespace korvalo::history;

namespace {

class FactListTest : public ::testing::Test {
protected:
    // The record outlives a single test, so it is cleared here to keep samples of one test out of
    // the next.
    void SetUp() override { resetUser(); }
};

TEST_F(FactListTest, EmptyDatasetHasNoRows) {
    test::fillDataset(3, 2);
    user().SampleCount = 0; // closed: the old samples are still there
    EXPECT_TRUE(buildFactRows(user()).empty());
}

TEST_F(FactListTest, RowsForOneTwoAndFullDatasets) {
    struct Case {
        int count;
        QString end;
        QString interval;
    };
    // With one sample the end equals the start and there is no second time to take an interval
    // from, hence 00-00-00. With 30001 samples a minute apart the end lies 30000 minutes, or 20
    // days and 20 hours, after the start.
    const Case cases[] = {
        {1, QStringLiteral("2007-03-05 14:07:30"), QStringLiteral("00-00-00")},
        {2, QStringLiteral("2007-03-05 14:08:30"), QStringLiteral("00-01-00")},
        {30001, QStringLiteral("2007-03-26 10:07:30"), QStringLiteral("00-01-00")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        // SetUp runs once per test, not once per case, so the loop has to clear the previous
        // case's samples itself.
        resetUser();
        test::fillDataset(c.count, 4);
        ComputeStatistics();
        const auto rows = buildFactRows(user());
        // Seven rows describe the whole dataset and six follow for each of the four channels, 31
        // in total. The assertion must stop the test on a wrong size, because the checks below
        // index the rows directly.
        ASSERT_EQ(rows.size(), 7u + 6u * 4u);
        const QString labels[] = {"Title",      "Recorder Name", "Channels",     "Length",
                                  "Start Time", "End Time",      "Interval Time"};
        for (int i = 0; i < 7; ++i)
            EXPECT_EQ(rows[i].label, labels[i]);
        EXPECT_EQ(rows[0].value, "Cold store 3");
        EXPECT_EQ(rows[1].value, "TH-4");
        EXPECT_EQ(rows[2].value, "4");
        EXPECT_EQ(rows[3].value, QString::number(c.count));
        EXPECT_EQ(rows[4].value, "2007-03-05 14:07:30");
        EXPECT_EQ(rows[5].value, c.end);
        EXPECT_EQ(rows[6].value, c.interval);
        const QString channelLabels[] = {"Channel No.", "Channel Name", "Unit",
                                         "Max.",        "Min.",         "Average"};
        for (int k = 0; k < 4; ++k)
            for (int i = 0; i < 6; ++i)
                EXPECT_EQ(rows[7 + 6 * k + i].label, channelLabels[i]);
        // The block of slot k starts at row 7 + 6 * k, so slot 1 starts at row 13. Slots count
        // from 0 while the displayed channel number counts from 1.
        EXPECT_EQ(rows[7 + 6 * 1].value, "2");
        EXPECT_EQ(rows[7 + 6 * 1 + 1].value, "Humidity");
        EXPECT_EQ(rows[7 + 6 * 1 + 2].value, "%RH");
    }
}

TEST_F(FactListTest, StatisticsRowsUseTwoDecimals) {
    // 5, 7, 7, 2 in slot 0 and 21.456 everywhere in slot 1.
    const float slot0[] = {5, 7, 7, 2};
    // The callback gets the sample index j and the channel slot k. The sample count must not
    // exceed the four entries of slot0, which j indexes.
    test::fillDataset(4, 2, 60, [&](int j, int k) { return k == 0 ? slot0[j] : 21.456f; });
    ComputeStatistics();
    const auto rows = buildFactRows(user());
    ASSERT_EQ(rows.size(), 19u);
    // Rows 10 to 12 are Max., Min. and Average of slot 0, since its block starts at row 7. The
    // average is (5 + 7 + 7 + 2) / 4 = 5.25.
    EXPECT_EQ(rows[10].value, "7.00");
    EXPECT_EQ(rows[11].value, "2.00");
    EXPECT_EQ(rows[12].value, "5.25");
    // Slot 1 starts at row 13, which puts its maximum at row 16 and its minimum at row 17.
    EXPECT_EQ(rows[16].value, "21.46");
    EXPECT_EQ(rows[17].value, "21.46");
}

TEST(IntervalTimeText, WrapsAtOneDayAndBeforeMidnight) {
    struct Case {
        const char* first;
        const char* second;
        const char* expected;
    };
    // The result is the difference taken modulo 24 hours: 25 hours leave 01-00-00, and minus 30
    // seconds become 86400 - 30 seconds, or 23-59-30. If either text is no valid time, the result
    // is 00-00-00, the same as for two equal times.
    const Case cases[] = {
        {"2007-03-05 14:07:30", "2007-03-05 14:08:30", "00-01-00"},
        {"2007-03-05 14:07:30", "2007-03-05 16:07:30", "02-00-00"},
        {"2007-03-05 14:07:30", "2007-03-06 15:07:30", "01-00-00"}, // 25 hours
        {"2007-03-05 14:07:30", "2007-03-05 14:09:00", "00-01-30"},
        {"2007-03-05 14:07:30", "2007-03-05 14:07:00", "23-59-30"}, // negative
        {"2007-03-05 14:07:30", "2007-03-05 14:07:30", "00-00-00"},
        {"2007-12-31 23:59:00", "2008-01-01 00:01:00", "00-02-00"}, // over a year's end
        {"2007-03-05 14:07:30", "not a time", "00-00-00"},
        {"", "2007-03-05 14:07:30", "00-00-00"},
        {"2007-02-30 10:00:00", "2007-03-01 10:00:00", "00-00-00"}, // no such day
        {"2007/3/5 9:00:00", "2007/3/5 9:10", "00-10-00"},          // looser file texts
    };
    for (const Case& c : cases)
        EXPECT_EQ(intervalTimeText(QString::fromLatin1(c.first), QString::fromLatin1(c.second)),
                  QLatin1String(c.expected))
            << c.first << " -> " << c.second;
}

TEST(ValueText, FixedTwoDecimalsRoundHalvesAwayFromZero) {
    struct Case {
        double value;
        const char* expected;
    };
    // 0.125 and 0.375 are exact in binary, so they are real halves and move away from zero. A
    // negative value that rounds to zero loses its sign, as -0.001 shows.
    const Case cases[] = {
        {7, "7.00"},       {21.456, "21.46"}, {0.125, "0.13"},
        {-0.125, "-0.13"}, {2.675, "2.67"}, // stored just below 2.675
        {0.375, "0.38"},   {-40, "-40.00"},   {-0.001, "0.00"},
        {0.004, "0.00"},   {16.25, "16.25"},  {0.5, "0.50"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(fixed2Text(c.value), QLatin1String(c.expected)) << c.value;
}

TEST(ValueText, PlainNumberIsShortestFloatText) {
    EXPECT_EQ(plainNumberText(21.5f), "21.5");
    EXPECT_EQ(plainNumberText(7.0f), "7");
    EXPECT_EQ(plainNumberText(21.45f), "21.45");
    EXPECT_EQ(plainNumberText(-0.25f), "-0.25");
}

// A download stores every value rounded to two decimals; the cursor readout must show such a
// value as those digits, never the float's binary tail (3.29, not 3.2899999).
TEST(ValueText, PlainNumberOfTwoDecimalValuesHasNoTail) {
    // Counting whole hundredths from -128.00 to 128.00 avoids the error that repeatedly adding
    // 0.01 would build up.
    for (int hundredths = -12800; hundredths <= 12800; ++hundredths) {
        const float value = static_cast<float>(hundredths / 100.0);
        QString expected = fixed2Text(hundredths / 100.0);
        // Stripping zeros stops at the decimal point, so 100.00 becomes "100." and then "100",
        // keeping the zeros of the whole part.
        while (expected.endsWith(QLatin1Char('0')))
            expected.chop(1);
        if (expected.endsWith(QLatin1Char('.')))
            expected.chop(1);
        if (expected == QLatin1String("-0"))
            expected = QStringLiteral("0");
        ASSERT_EQ(plainNumberText(value), expected) << hundredths;
    }
}

TEST(ValueText, RoundHalfEven) {
    EXPECT_EQ(roundHalfEven(102.4), 102);
    EXPECT_EQ(roundHalfEven(127.5), 128);
    EXPECT_EQ(roundHalfEven(126.5), 126);
    EXPECT_EQ(roundHalfEven(-2.5), -2);
    EXPECT_EQ(roundHalfEven(6.25), 6);
}

} // namespace
