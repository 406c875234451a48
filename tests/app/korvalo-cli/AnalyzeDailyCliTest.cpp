// korvalo-cli analyze --daily, --from and --to on cold_room.vrd (one day, 08:00 .. 08:04, a
// minute apart; temperature 4, 8.5, 9, 5, 1.5 °C, humidity 60, 70, 95, 101, 80 %RH).
// With --high 1=8 --low 1=2 of 300 s: below 60 s (20 %), within 120 s, above 120 s (40 % each).
#include "support/core/CliRun.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace {

using korvalo::testing::CliRun;
using korvalo::testing::runCli;

// The tests here share one data file, so a test is told apart by its options alone. They are added
// after the path.
CliRun analyze(QStringList options) {
    return runCli(QStringList{QStringLiteral("analyze"),
                              QStringLiteral(KORVALO_TEST_DATA_DIR "/analysis/cold_room.vrd")} +
                  options);
}

// As in the other analyze tests, the order of the keys is checked on the text and the values on
// the parsed object, which doesn't keep that order.
TEST(AnalyzeDaily, DaysAndBandsHaveTheirKeysInOrder) {
    const CliRun run = analyze({"--high", "1=8", "--low", "1=2", "--json", "--daily"});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    // Without --from and --to the range runs from the first sample's time to the last one's. It
    // ends at 08:04, not at 08:05 where the last sample's duration ends.
    EXPECT_TRUE(run.out.startsWith(QStringLiteral(
        "{\"range\": {\"from\": \"2026-12-01 08:00:00\", \"to\": \"2026-12-01 08:04:00\"}, "
        "\"channels\": [{\"index\": 1,")))
        << run.out.toStdString();
    // The bands run from the lowest to the highest. With no second levels, low2_low1 holds all the
    // time below 2 °C and high1_high2 all the time above 8 °C: 60, 120 and 120 of 300 s. The
    // closing "]}" checks that the bands are the channel's last key.
    EXPECT_TRUE(run.out.contains(QStringLiteral(
        "\"bands\": [{\"band\": \"low2_low1\", \"duration_s\": 60, \"percent\": 20}, "
        "{\"band\": \"within\", \"duration_s\": 120, \"percent\": 40}, "
        "{\"band\": \"high1_high2\", \"duration_s\": 120, \"percent\": 40}]}")))
        << run.out.toStdString();
    EXPECT_TRUE(run.out.contains(QStringLiteral(
        "\"days\": [{\"date\": \"2026-12-01\", \"channels\": [{\"index\": 1, \"min\": 1.5, "
        "\"min_time\": \"2026-12-01 08:04:00\", \"max\": 9, \"max_time\": "
        "\"2026-12-01 08:02:00\", \"average\": 5.6, \"time_above_s\": 120, "
        "\"time_below_s\": 60, \"mkt_c\": ")))
        << run.out.toStdString();

    const QJsonObject root = QJsonDocument::fromJson(run.out.toUtf8()).object();
    const QJsonObject temperature = root.value("channels").toArray()[0].toObject();
    const QJsonArray days = root.value("days").toArray();
    ASSERT_EQ(days.size(), 1);
    const QJsonArray dayChannels = days[0].toObject().value("channels").toArray();
    ASSERT_EQ(dayChannels.size(), 2);
    // One day holds the whole range: its MKT is the range's.
    EXPECT_DOUBLE_EQ(dayChannels[0].toObject().value("mkt_c").toDouble(),
                     temperature.value("mkt_c").toDouble());
    const QJsonObject humidityDay = dayChannels[1].toObject();
    // A day's channel without limits has null for the time above, as the whole range has, and
    // humidity has no MKT.
    EXPECT_TRUE(humidityDay.value("mkt_c").isNull());
    EXPECT_TRUE(humidityDay.value("time_above_s").isNull());
    EXPECT_EQ(humidityDay.value("max_time").toString(), QStringLiteral("2026-12-01 08:03:00"));
    // Without limits nothing divides the values, so a single band holds the whole 300 s, that is
    // 100 %.
    const QJsonArray humidityBands =
        root.value("channels").toArray()[1].toObject().value("bands").toArray();
    ASSERT_EQ(humidityBands.size(), 1);
    EXPECT_EQ(humidityBands[0].toObject().value("percent").toDouble(), 100.0);

    // In °F the day's temperatures are converted, its MKT stays in °C.
    const CliRun fahrenheit = analyze({"--json", "--daily", "--fahrenheit"});
    // This run has no limits; the day's extremes and MKT don't need them.
    const QJsonObject day = QJsonDocument::fromJson(fahrenheit.out.toUtf8())
                                .object()
                                .value("days")
                                .toArray()[0]
                                .toObject()
                                .value("channels")
                                .toArray()[0]
                                .toObject();
    // 9 * 9 / 5 + 32 = 48.2.
    EXPECT_DOUBLE_EQ(day.value("max").toDouble(), 48.2);
    EXPECT_DOUBLE_EQ(day.value("mkt_c").toDouble(),
                     dayChannels[0].toObject().value("mkt_c").toDouble());
}

// Both ends belong to the range: 08:01, 08:02 and 08:03 give three samples. The lowest value
// becomes the 5 °C of 08:03, because the 1.5 °C of 08:04 now lies outside.
TEST(AnalyzeDaily, FromAndToChooseTheSamplesAndAreNamed) {
    const QStringList range = {"--from", "2026-12-01 08:01:00", "--to", "2026-12-01 08:03:00"};
    CliRun run = analyze(range + QStringList{"--json"});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QJsonObject root = QJsonDocument::fromJson(run.out.toUtf8()).object();
    EXPECT_EQ(root.value("range").toObject(),
              QJsonObject({{"from", "2026-12-01 08:01:00"}, {"to", "2026-12-01 08:03:00"}}));
    const QJsonObject temperature = root.value("channels").toArray()[0].toObject();
    EXPECT_EQ(temperature.value("samples").toInt(), 3);
    EXPECT_EQ(temperature.value("min").toDouble(), 5.0);
    EXPECT_EQ(temperature.value("min_time").toString(), QStringLiteral("2026-12-01 08:03:00"));
    // The days are written for --daily alone; a range by itself doesn't add them.
    EXPECT_FALSE(root.contains("days"));

    // The plain form opens with the range when one is asked for. Without these options its first
    // line is "index: 1".
    run = analyze(range);
    EXPECT_TRUE(run.out.startsWith(
        QStringLiteral("range: 2026-12-01 08:01:00 .. 2026-12-01 08:03:00\nindex: 1\n")))
        << run.out.toStdString();
}

TEST(AnalyzeDaily, BadRangesAreUsageErrors) {
    // A text that is no time at all, an hour 24 that has the right form but is out of range, and
    // two valid times in the wrong order. The first row also checks that the message repeats the
    // text it refuses.
    const std::vector<std::pair<QStringList, QString>> cases = {
        {{"--from", "yesterday"}, "--from is not a time YYYY-MM-DD HH:MM:SS: yesterday"},
        {{"--to", "2026-12-01 24:00:00"}, "--to is not a time"},
        {{"--from", "2026-12-02 00:00:00", "--to", "2026-12-01 00:00:00"}, "is after --to"},
    };
    for (const auto& [options, message] : cases) {
        const CliRun run = analyze(options);
        EXPECT_EQ(run.exitCode, 2) << options.join(' ').toStdString();
        EXPECT_TRUE(run.err.contains(message)) << run.err.toStdString();
        // The range is refused before any figure is written.
        EXPECT_TRUE(run.out.isEmpty());
    }
}

} // namespace
