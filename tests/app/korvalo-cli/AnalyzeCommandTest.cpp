// korvalo-cli analyze on cold_room.vrd: five samples a minute apart, 08:00 .. 08:04,
//   temperature 4, 8.5, 9, 5, 1.5 °C and humidity 60, 70, 95, 101, 80 %RH.
// With --high 1=8 --low 1=2: above 08:01 .. 08:03 (120 s, up to 9), below 08:04 .. 08:05 (the
// last sample lasts the median minute); of 300 s that is 40 % and 20 %; degree-minutes above
// 0.5 + 1 = 1.5, below 0.5. The 101 %RH sample is skipped by the dew point; only 9 °C / 95 %RH
// (dew point 8.24 °C) is within 2 °C of condensation.
#include "support/core/CliRun.h"

#include "core/files/DataFile.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <array>
#include <vector>

#include <gtest/gtest.h>

namespace {

using korvalo::ChannelRecord;
using korvalo::DatasetView;
using korvalo::kChannelSlots;
using korvalo::testing::CliRun;
using korvalo::testing::runCli;

// The data folder and the subfolder are joined as literals when compiling, so only the file name
// is added at run time. An empty name gives the path of the folder itself, which the last case of
// UsageErrorsExitTwoFileErrorsOne relies on.
QString fixture(const char* name) {
    return QStringLiteral(KORVALO_TEST_DATA_DIR "/analysis/") + QString::fromLatin1(name);
}

// The fixture's path goes straight after the command and the options follow it, so a test states
// just its options. A file outside the fixture folder can't go through here; tests that write
// their own file call runCli themselves.
CliRun analyze(const char* file, QStringList options) {
    return runCli(QStringList{QStringLiteral("analyze"), fixture(file)} + options);
}

// A parse error is reported with EXPECT because ASSERT can't be used in a function that returns a
// value. The test then goes on with an empty object, where lookups give undefined values, so the
// first failure to read is the one from here.
QJsonObject parsedJson(const CliRun& run) {
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(run.out.toUtf8(), &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << run.out.toStdString();
    return document.object();
}

// The whole output is compared at once, so an added, missing, renamed or moved line fails the
// test. Channel 2 has no limits: its limit keys are still printed, with nothing after the colon
// and space, and that trailing space is part of the expected text.
TEST(AnalyzeCommand, PlainLinesInTheZeroPointZeroZeroForm) {
    const CliRun run = analyze("cold_room.vrd", {"--high", "1=8", "--low", "1=2"});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    // The averages are plain means over the five samples: (4 + 8.5 + 9 + 5 + 1.5) / 5 = 5.60 and
    // (60 + 70 + 95 + 101 + 80) / 5 = 81.20. The 101 %RH sample therefore counts in the humidity
    // figures, although the dew point average is taken over the four other samples. The dew point
    // lies 9 - 8.24 = 0.76 °C under the temperature at 08:02, and that one sample's minute is the
    // 60 s near condensation.
    EXPECT_EQ(run.out, QStringLiteral("index: 1\n"
                                      "number: 1\n"
                                      "name: Temperature\n"
                                      "unit: \u00B0C\n"
                                      "samples: 5\n"
                                      "max: 9.00\n"
                                      "max_time: 2026-12-01 08:02:00\n"
                                      "min: 1.50\n"
                                      "min_time: 2026-12-01 08:04:00\n"
                                      "average: 5.60\n"
                                      "high: 8.00\n"
                                      "low: 2.00\n"
                                      "time_above_s: 120.00\n"
                                      "time_below_s: 60.00\n"
                                      "percent_above: 40.00\n"
                                      "percent_below: 20.00\n"
                                      "degree_minutes_above: 1.50\n"
                                      "degree_minutes_below: 0.50\n"
                                      "mkt_c: 6.07\n"
                                      "excursion.side: above\n"
                                      "excursion.start: 2026-12-01 08:01:00\n"
                                      "excursion.end: 2026-12-01 08:03:00\n"
                                      "excursion.duration_s: 120.00\n"
                                      "excursion.extreme: 9.00\n"
                                      "excursion.side: below\n"
                                      "excursion.start: 2026-12-01 08:04:00\n"
                                      "excursion.end: 2026-12-01 08:05:00\n"
                                      "excursion.duration_s: 60.00\n"
                                      "excursion.extreme: 1.50\n"
                                      "index: 2\n"
                                      "number: 2\n"
                                      "name: Humidity\n"
                                      "unit: %RH\n"
                                      "samples: 5\n"
                                      "max: 101.00\n"
                                      "max_time: 2026-12-01 08:03:00\n"
                                      "min: 60.00\n"
                                      "min_time: 2026-12-01 08:00:00\n"
                                      "average: 81.20\n"
                                      "high: \n"
                                      "low: \n"
                                      "time_above_s: \n"
                                      "time_below_s: \n"
                                      "percent_above: \n"
                                      "percent_below: \n"
                                      "degree_minutes_above: \n"
                                      "degree_minutes_below: \n"
                                      "mkt_c: \n"
                                      "dew_point.temperature_channel: 1\n"
                                      "dew_point.humidity_channel: 2\n"
                                      "dew_point.max: 8.24\n"
                                      "dew_point.min: -3.07\n"
                                      "dew_point.average: 1.73\n"
                                      "dew_point.skipped: 1\n"
                                      "dew_point.near_condensation_s: 60.00\n"
                                      "absolute_humidity.max: 8.36\n"
                                      "absolute_humidity.min: 3.81\n"
                                      "absolute_humidity.average: 5.61\n"
                                      "durations_known: true\n"
                                      "time_steps_not_increasing: 0\n"));
}

// The order of the keys is checked on the raw text, because a QJsonObject sorts its keys and no
// longer shows how they were written. The parsed object then serves for the values between the
// checked beginning and end.
TEST(AnalyzeCommand, JsonHasTheKeysInOrderAndFullPrecision) {
    const CliRun run = analyze("cold_room.vrd", {"--high", "1=8", "--low", "1=2", "--json"});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    // The expected beginning stops right after the mkt_c key. The numbers before it have short
    // exact texts such as 5.6, while the MKT is written with all its digits and is checked by
    // value further down.
    EXPECT_TRUE(run.out.startsWith(QStringLiteral(
        "{\"channels\": [{\"index\": 1, \"number\": \"1\", \"name\": \"Temperature\", "
        "\"unit\": \"\u00B0C\", \"samples\": 5, \"max\": 9, \"max_time\": \"2026-12-01 08:02:00\", "
        "\"min\": 1.5, \"min_time\": \"2026-12-01 08:04:00\", \"average\": 5.6, "
        "\"high\": 8, \"low\": 2, \"time_above_s\": 120, \"time_below_s\": 60, "
        "\"percent_above\": 40, \"percent_below\": 20, \"degree_minutes_above\": 1.5, "
        "\"degree_minutes_below\": 0.5, \"mkt_c\": ")))
        << run.out.toStdString();
    // Limits given as options are judged as high1 and low1 with a single allowance of 0 s, so 120
    // s above and 60 s below both give a reason, and one would be enough for the alarm. The
    // reasons list the high level before the low one. The final newline is part of the form.
    EXPECT_TRUE(run.out.endsWith(QStringLiteral(
        "\"durations_known\": true, \"time_steps_not_increasing\": 0, \"verdict\": "
        "{\"result\": \"alarm\", \"reasons\": [{\"channel\": 1, \"level\": \"high1\", "
        "\"limit\": 8, \"allowance_kind\": \"single\", \"allowance_s\": 0, \"measured_s\": 120}, "
        "{\"channel\": 1, \"level\": \"low1\", \"limit\": 2, \"allowance_kind\": \"single\", "
        "\"allowance_s\": 0, \"measured_s\": 60}]}}\n")))
        << run.out.toStdString();

    const QJsonObject root = parsedJson(run);
    const QJsonArray channels = root.value(QStringLiteral("channels")).toArray();
    // An ASSERT, because the elements 0 and 1 are read below and a shorter array must end the test
    // here.
    ASSERT_EQ(channels.size(), 2);
    const QJsonObject temperature = channels[0].toObject();
    // Full precision: the printed number reads back as the computed double.
    const double mkt = temperature.value(QStringLiteral("mkt_c")).toDouble();
    // The plain form's two decimals allow the true value to be up to 0.005 away from 6.07. The
    // next check rules out 6.07 itself: a number rounded before it was written would read back as
    // exactly that.
    EXPECT_NEAR(mkt, 6.07, 0.005);
    EXPECT_NE(mkt, 6.07);
    const QJsonArray excursions = temperature.value(QStringLiteral("excursions")).toArray();
    // One excursion above and one below, in the order of their times.
    ASSERT_EQ(excursions.size(), 2);
    // Comparing whole objects also catches a key too many. The end is a minute after the last
    // sample's time, since that sample is given the median step of 60 s as its duration.
    EXPECT_EQ(excursions[1].toObject(), QJsonObject({{"side", "below"},
                                                     {"start", "2026-12-01 08:04:00"},
                                                     {"end", "2026-12-01 08:05:00"},
                                                     {"duration_s", 60},
                                                     {"extreme", 1.5}}));
    const QJsonObject humidity = channels[1].toObject();
    // The number is a text and the index a number. Comparing with a QJsonValue that holds a string
    // makes the test fail if the number were written as a bare 2.
    EXPECT_EQ(humidity.value(QStringLiteral("number")), QJsonValue(QStringLiteral("2")));
    // isNull() is true for a key that is there with the value null and false for a missing key, so
    // this also checks that channels without limits keep the same keys. The MKT is null because
    // humidity has none.
    EXPECT_TRUE(humidity.value(QStringLiteral("high")).isNull());
    EXPECT_TRUE(humidity.value(QStringLiteral("mkt_c")).isNull());
    const QJsonObject dew = root.value(QStringLiteral("dew_point")).toObject();
    // The channel is named by its index counted from 1, as in the channel's own "index", not by
    // its position in the array.
    EXPECT_EQ(dew.value(QStringLiteral("humidity_channel")).toInt(), 2);
    EXPECT_EQ(dew.value(QStringLiteral("skipped")).toInt(), 1);
    EXPECT_EQ(dew.value(QStringLiteral("near_condensation_s")).toDouble(), 60.0);
    EXPECT_TRUE(root.value(QStringLiteral("absolute_humidity")).isObject());
}

// The samples still have values, so limits, extremes and excursions can be worked out; what
// depends on the length of a step can't be. Such a file is analyzed with exit code 0 and the
// output itself says what is unknown.
TEST(AnalyzeCommand, UnreadableTimesGiveNullDurationsAndSaySo) {
    CliRun run = analyze("unpadded_time.vrd", {"--high", "1=8", "--json"});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QJsonObject root = parsedJson(run);
    // Compared as a QJsonValue because toBool() would also give false for a missing key.
    EXPECT_EQ(root.value(QStringLiteral("durations_known")), QJsonValue(false));
    const QJsonObject temperature = root.value(QStringLiteral("channels")).toArray()[0].toObject();
    // Null and not 0, which would read as a channel that never went above its limit.
    EXPECT_TRUE(temperature.value(QStringLiteral("time_above_s")).isNull());
    // The excursion is listed all the same, as the values alone show it; just its duration is
    // null.
    EXPECT_TRUE(temperature.value(QStringLiteral("excursions"))
                    .toArray()[0]
                    .toObject()
                    .value("duration_s")
                    .isNull());

    // The plain form is checked without limits, so the closing sentence doesn't depend on a limit
    // being asked for. It ends the standard output, after the two keys. Times that can't be read
    // aren't counted as steps that fail to increase, hence the 0.
    run = analyze("unpadded_time.vrd", {});
    EXPECT_TRUE(run.out.endsWith(
        QStringLiteral("durations_known: false\n"
                       "time_steps_not_increasing: 0\n"
                       "durations unknown: time texts not in YYYY-MM-DD HH:MM:SS form\n")))
        << run.out.toStdString();
}

// The option works both ways: the limits are read in °F and the temperature figures are written in
// °F. Were 46.4 taken as °C, no sample would be above it and the 120 s would be 0.
TEST(AnalyzeCommand, FahrenheitReadsLimitsAndShowsFiguresInFahrenheit) {
    // 46.4 °F is 8 °C and 35.6 °F is 2 °C: the same excursions as in °C; the degree-minutes
    // scale by 9/5 (1.5 -> 2.7), humidity stays as it is.
    const CliRun run =
        analyze("cold_room.vrd", {"--high", "1=46.4", "--low", "1=35.6", "--fahrenheit", "--json"});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QJsonArray channels = parsedJson(run).value(QStringLiteral("channels")).toArray();
    const QJsonObject temperature = channels[0].toObject();
    EXPECT_EQ(temperature.value(QStringLiteral("unit")).toString(), QStringLiteral("\u00B0F"));
    // 9 °C * 9 / 5 + 32 = 48.2 °F. A temperature takes the offset of 32, while degree-minutes are
    // made of differences and are just scaled by 9/5.
    EXPECT_DOUBLE_EQ(temperature.value(QStringLiteral("max")).toDouble(), 48.2);
    EXPECT_DOUBLE_EQ(temperature.value(QStringLiteral("time_above_s")).toDouble(), 120.0);
    EXPECT_NEAR(temperature.value(QStringLiteral("degree_minutes_above")).toDouble(), 2.7, 1e-9);
    // Both excursions must survive the conversion of the limits, the one above 8 °C and the one
    // below 2 °C.
    EXPECT_EQ(temperature.value(QStringLiteral("excursions")).toArray().size(), 2);
    EXPECT_EQ(channels[1].toObject().value(QStringLiteral("unit")).toString(),
              QStringLiteral("%RH"));

    // The MKT is in °C under its own key whatever the unit, and in °F beside it.
    const CliRun celsius = analyze("cold_room.vrd", {"--json"});
    // The run in °C is made without limits, which is enough here because the MKT comes from the
    // samples and not from the limits.
    const QJsonObject inCelsius =
        parsedJson(celsius).value(QStringLiteral("channels")).toArray()[0].toObject();
    const double mkt = inCelsius.value(QStringLiteral("mkt_c")).toDouble();
    EXPECT_NEAR(mkt, 6.07, 0.005);
    // Without --fahrenheit the key is absent altogether, not null.
    EXPECT_FALSE(inCelsius.contains(QStringLiteral("mkt_f")));
    // Exactly equal, so the value in °C is the same double in both runs and hasn't been converted
    // to °F and back.
    EXPECT_EQ(temperature.value(QStringLiteral("mkt_c")).toDouble(), mkt);
    EXPECT_DOUBLE_EQ(temperature.value(QStringLiteral("mkt_f")).toDouble(), mkt * 9 / 5 + 32);
    // In a run in °F the humidity channel has the key too, with null, so the channels keep the
    // same set of keys.
    EXPECT_TRUE(channels[1].toObject().value(QStringLiteral("mkt_f")).isNull());
    // That mkt_f follows mkt_c directly shows in the raw text alone. The pattern asks for digits
    // after both keys, so the nulls of the humidity channel can't match it.
    EXPECT_TRUE(run.out.contains(QRegularExpression(QStringLiteral("\"mkt_c\": [0-9.]+, "
                                                                   "\"mkt_f\": [0-9.]+, "))))
        << run.out.toStdString();
}

// Two steps back in time (a clock set back) are counted where the durations are.
TEST(AnalyzeCommand, TimeStepsNotIncreasingAreCounted) {
    // The folder and the file in it are deleted when this object goes out of scope, so it has to
    // outlive both runs below.
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("set_back.vrd"));
    const std::array<ChannelRecord, 1> info{
        {{QStringLiteral("1"), QStringLiteral("Temperature"), QStringLiteral("\u00B0C"), {}}}};
    // Of the four steps, 08:00:00 to 08:01:00 and 08:00:30 to 08:02:00 go forward. 08:01:00 to
    // 08:01:00 repeats a time and 08:01:00 to 08:00:30 goes back; both are not increasing, which
    // makes 2.
    const std::vector<QString> times{"2026-12-01 08:00:00", "2026-12-01 08:01:00",
                                     "2026-12-01 08:01:00", "2026-12-01 08:00:30",
                                     "2026-12-01 08:02:00"};
    // One row for each time, all zeros. The values play no part in this test, but their number has
    // to agree with SampleCount.
    std::vector<std::array<float, kChannelSlots>> values(times.size());
    DatasetView view;
    view.ChannelCount = 1;
    view.ChannelInfo = info;
    view.SampleCount = static_cast<int>(times.size());
    view.SampleTime = times;
    view.SampleValue = values;
    // The function is found without its namespace through its argument, as DatasetView belongs to
    // korvalo.
    ASSERT_TRUE(writeDataFile(path, view));

    const CliRun run = runCli({"analyze", path, "--json"});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    // The durations stay known although two steps don't increase: the texts can be read, and that
    // is what the flag tells. The verdict is null because no limit was given.
    EXPECT_TRUE(run.out.endsWith(
        QStringLiteral("\"durations_known\": true, \"time_steps_not_increasing\": 2, "
                       "\"verdict\": null}\n")))
        << run.out.toStdString();
    // The plain form must give the same count.
    EXPECT_TRUE(runCli({"analyze", path}).out.contains("time_steps_not_increasing: 2\n"));
}

// Exit code 2 stands for a command that can't be carried out as written and 1 for a data file that
// can't be read. A channel the file doesn't have is a usage error as well, although it takes the
// file to find out.
TEST(AnalyzeCommand, UsageErrorsExitTwoFileErrorsOne) {
    // The first three rows are limits that don't parse: no "=", a channel 0 where channels count
    // from 1, and a value that isn't a number. A limit given twice for a channel is refused even
    // when both values agree or another channel's limit stands between them. Each text is a
    // fragment that must occur in the error, so the rest of the message may change freely.
    const struct {
        const char* file;
        QStringList options;
        int exitCode;
        const char* says; // on standard error
    } cases[] = {
        {"cold_room.vrd", {"--high", "1"}, 2, "--high needs CH=VALUE"},
        {"cold_room.vrd", {"--high", "0=5"}, 2, "--high needs CH=VALUE"},
        {"cold_room.vrd", {"--low", "1=cold"}, 2, "--low needs CH=VALUE"},
        {"cold_room.vrd", {"--high", "3=5"}, 2, "cold_room.vrd has 2 channels"},
        {"cold_room.vrd",
         {"--high", "1=2", "--low", "1=8.5"},
         2,
         "channel 1: --high 2 is below --low 8.5"},
        {"cold_room.vrd",
         {"--high", "2=90", "--low", "1=2", "--high", "2=95"},
         2,
         "--high is given twice for channel 2: 90 and 95"},
        {"cold_room.vrd",
         {"--low", "1=2", "--low", "1=2"},
         2,
         "--low is given twice for channel 1: 2 and 2"},
        {"cold_room.vrd", {"--mkt-dh", "-1"}, 2, "--mkt-dh"},
        {"cold_room.vrd", {"--colour"}, 2, "colour"},
        {"absent.vrd", {}, 1, "absent.vrd: no such file"},
        {"", {}, 1, "analysis/: is a folder"},
    };
    for (const auto& c : cases) {
        // The cases share the checks below, so a failure names the options it happened with.
        SCOPED_TRACE(c.options.join(' ').toStdString());
        const CliRun run = analyze(c.file, c.options);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.err.toStdString();
        // An error leaves the standard output empty, so a caller that reads it never gets part of
        // a result.
        EXPECT_TRUE(run.out.isEmpty());
        EXPECT_TRUE(run.err.contains(QString::fromUtf8(c.says))) << run.err.toStdString();
    }
    // High and low equal are a channel's single allowed value, not an error.
    EXPECT_EQ(analyze("cold_room.vrd", {"--high", "1=5", "--low", "1=5"}).exitCode, 0);
}

// The message of the --high 3=5 case above, for a count of one.
TEST(AnalyzeCommand, AOneChannelFileIsNamedInTheSingular) {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("one.vrd"));
    const std::array<ChannelRecord, 1> info{
        {{QStringLiteral("1"), QStringLiteral("Temperature"), QStringLiteral("\u00B0C"), {}}}};
    // Neither samples nor times are set. The channel count is all the message needs.
    DatasetView view;
    view.ChannelCount = 1;
    view.ChannelInfo = info;
    ASSERT_TRUE(writeDataFile(path, view));
    const CliRun run = runCli({"analyze", path, "--high", "2=5"});
    EXPECT_EQ(run.exitCode, 2);
    // The newline belongs to the check: without it, "1 channel" would also be found in "1
    // channels".
    EXPECT_TRUE(run.err.contains("one.vrd has 1 channel\n")) << run.err.toStdString();
}

} // namespace
