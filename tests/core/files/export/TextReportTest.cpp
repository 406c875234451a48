// The shared report lines, their number forms, and the text report built from them.
#include "core/files/export/TextReport.h"
#include "core/files/export/ExportText.h"
#include "core/history/ValueText.h"
#include "core/state/Statistics.h"
#include "core/state/User.h"
#include "support/core/ExportDataset.h"

#include <gtest/gtest.h>

using namespace korvalo;
using korvalo::test::fillDataset;
using korvalo::test::spaces;

namespace {

// Checks the number forms used in the reports, then the text report built from them. The report
// tests fill the shared user() record, change samples where needed, call ComputeStatistics after
// such changes and build the report. reportLines() turns the bytes back into plain lines, which
// the tests compare by position.
struct FixedCase {
    double value;
    const char* text;
};

TEST(ExportNumbers, FixedTwoDecimalsRoundsHalvesAwayFromZero) {
    // 0.125 is exact in binary and so a real tie: it goes up to 0.13, where rounding to even would
    // give 0.12. -0.001 rounds to zero and loses its sign, and 99.999 carries into a new digit.
    const FixedCase cases[] = {
        {0.0, "0.00"},
        {2.0, "2.00"},
        {0.125, "0.13"},
        {-0.125, "-0.13"},
        {20.375, "20.38"},
        {2.5, "2.50"},
        {0.5, "0.50"},
        {-40.0, "-40.00"},
        {1234.567, "1234.57"},
        {0.004, "0.00"},
        {-0.001, "0.00"},
        {99.999, "100.00"},
        {static_cast<double>(2.675f), "2.67"}, // the float lies below the decimal tie
    };
    for (const FixedCase& c : cases)
        EXPECT_EQ(history::fixed2Text(c.value), QString::fromLatin1(c.text)) << c.value;
}

// The blank takes the place of the minus sign and is not padding to a fixed width: 30001 gets one
// as well, and -5 gets none.
TEST(ExportNumbers, SignedWidthPutsABlankBeforeNonNegativeNumbers) {
    EXPECT_EQ(signedWidth(2), QStringLiteral(" 2"));
    EXPECT_EQ(signedWidth(0), QStringLiteral(" 0"));
    EXPECT_EQ(signedWidth(30001), QStringLiteral(" 30001"));
    EXPECT_EQ(signedWidth(-5), QStringLiteral("-5"));
}

// Undoes the report's framing: splits at CR LF, checks that each line stands in double quotes and
// takes them off. A blank report line is a pair of quotes in the bytes and comes out as an empty
// string.
QStringList reportLines(const QByteArray& bytes) {
    QStringList lines = QString::fromUtf8(bytes).split(QStringLiteral("\r\n"));
    // The split leaves an empty piece after the last CR LF; it is removed here so that it doesn't
    // count as a line.
    EXPECT_EQ(lines.takeLast(), QString()) << "the last line ends with CR LF";
    for (QString& line : lines) {
        // The size is checked because a single quote character would pass both of the other tests.
        EXPECT_TRUE(line.size() >= 2 && line.startsWith(QLatin1Char('"')) &&
                    line.endsWith(QLatin1Char('"')))
            << line.toStdString();
        line = line.mid(1, line.size() - 2);
    }
    return lines;
}

TEST(TextReport, OneChannelThreeSamplesGivesElevenExactLines) {
    fillDataset(1, 3);
    user().SampleValue[1][0] = 22.25f;
    user().SampleValue[2][0] = 20.125f;
    user().SampleValue[0][0] = 21.5f;
    // Must follow the changed samples, as the channel line shows their statistics: the maximum is
    // 22.25, the minimum 20.125 gives 20.13, and the average 63.875 / 3 = 21.2917 gives 21.29.
    ComputeStatistics();

    const QString row = spaces(3);
    const QStringList expected{
        QStringLiteral("Title\uFF1ACold room \u6E29\u5EA6"),
        QStringLiteral("Channels: 1"),
        QStringLiteral("Length: 3"),
        QStringLiteral("Start Time\uFF1A2007-03-05 14:07:30"),
        QStringLiteral("End Time\uFF1A2007-03-05 14:08:30"),
        QStringLiteral("Channel No.1,Channel Name:Temperature\uFF0CUnit:\u00B0C,"
                       "Max.:22.25,Min.:20.13,Average:21.29"),
        QString(),
        QStringLiteral("Number") + spaces(9) + QStringLiteral("Time") + spaces(7) + spaces(7) +
            QStringLiteral("Temperature(\u00B0C)"),
        QStringLiteral(" 1") + row + QStringLiteral("2007-03-05 14:07:30") + spaces(8) + spaces(7) +
            QStringLiteral("21.50"),
        QStringLiteral(" 2") + row + QStringLiteral("2007-03-05 14:08:00") + spaces(8) + spaces(7) +
            QStringLiteral("22.25"),
        QStringLiteral(" 3") + row + QStringLiteral("2007-03-05 14:08:30") + spaces(8) + spaces(7) +
            QStringLiteral("20.13"),
    };
    EXPECT_EQ(reportLines(buildTextReport(user())), expected);
}

TEST(TextReport, TwoChannelsListBothInTheHeaderAndEveryRow) {
    fillDataset(2, 2);
    user().SampleValue[1][1] = -3.5f;
    ComputeStatistics();
    const QStringList lines = reportLines(buildTextReport(user()));
    // Five general lines, one per channel, a blank one, the column headings and one per sample
    // make 11. So index 6 is the second channel, 7 the blank line, 8 the headings and 10 the
    // second sample.
    ASSERT_EQ(lines.size(), 5 + 2 + 1 + 1 + 2);
    EXPECT_EQ(lines[1], QStringLiteral("Channels: 2"));
    EXPECT_EQ(lines[2], QStringLiteral("Length: 2"));
    EXPECT_TRUE(
        lines[6].startsWith(QStringLiteral("Channel No.2,Channel Name:Humidity\uFF0CUnit:%RH,")))
        << lines[6].toStdString();
    // The changed sample is the channel's lowest, so it must show up here as well as at the end of
    // its own row.
    EXPECT_TRUE(lines[6].contains(QStringLiteral(",Min.:-3.50,"))) << lines[6].toStdString();
    EXPECT_TRUE(lines[7].isEmpty());
    EXPECT_TRUE(lines[8].endsWith(spaces(7) + QStringLiteral("Temperature(\u00B0C)") + spaces(7) +
                                  QStringLiteral("Humidity(%RH)")));
    EXPECT_TRUE(lines[10].endsWith(spaces(7) + QStringLiteral("-3.50"))) << lines[10].toStdString();
}

TEST(TextReport, DocumentLinesUseTheShortMinimumLabel) {
    // ComputeStatistics isn't called here, so the test relies on fillDataset leaving the
    // statistics ready. With one sample the minimum is that sample, 21.50.
    fillDataset(1, 1);
    const QString document = channelLine(user(), 0, MinLabel::WithoutDot);
    const QString report = channelLine(user(), 0, MinLabel::WithDot);
    EXPECT_TRUE(document.contains(QStringLiteral(",Min:21.50,"))) << document.toStdString();
    EXPECT_TRUE(report.contains(QStringLiteral(",Min.:21.50,"))) << report.toStdString();
}

TEST(TextReport, OneSampleStartsAndEndsAtTheSameTime) {
    fillDataset(1, 1);
    const QStringList lines = reportLines(buildTextReport(user()));
    // 5 general lines + 1 channel + 1 blank + 1 heading + 1 sample = 9.
    ASSERT_EQ(lines.size(), 9);
    // The only sample is both the first and the last, so both lines must take their time from it.
    EXPECT_EQ(lines[3], QStringLiteral("Start Time\uFF1A2007-03-05 14:07:30"));
    EXPECT_EQ(lines[4], QStringLiteral("End Time\uFF1A2007-03-05 14:07:30"));
}

} // namespace
