// korvalo-cli analyze with alarm profiles on cold_room.vrd ("KV-TH2", "Cold room, south"):
// above 8 °C 08:01 .. 08:03 in one excursion of 120 s, below 2 °C 08:04 for 60 s.
#include "support/core/CliRun.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using korvalo::testing::CliRun;
using korvalo::testing::runCli;

// The whole path, since these tests pass the profile options to runCli themselves.
QString coldRoom() {
    return QStringLiteral(KORVALO_TEST_DATA_DIR "/analysis/cold_room.vrd");
}

// A single minute above 8 is allowed (the 120 s excursion is over it); a cumulative minute
// below 2 is allowed (the 60 s are at it).
const char* const kFridge = "[profile Fridge]\n"
                            "ch1_high1 = 8\n"
                            "ch1_high1_allowance = single 1\n"
                            "ch1_low1 = 2\n"
                            "ch1_low1_allowance = cumulative 1\n"
                            "\n"
                            "[binding 1]\n"
                            "type = KV-TH2\n"
                            "title = Cold room, south\n"
                            "profile = Fridge\n";

// Gives each test a folder of its own for its profiles, removed with the fixture object when the
// test is over.
class ProfilesFile : public ::testing::Test {
protected:
    // The name is the same at every call, so a second call within a test replaces the first file
    // and both returned paths are equal. The file is closed when the function returns, so the text
    // is on disk before a command reads it.
    QString write(const char* text) {
        const QString path = m_folder.filePath(QStringLiteral("profiles.conf"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
        return path;
    }
    QTemporaryDir m_folder;
};

// A missing verdict and a null one both come out as an empty object, so the key's presence is
// checked on its own first.
QJsonObject verdictOf(const CliRun& run) {
    const QJsonObject root = QJsonDocument::fromJson(run.out.toUtf8()).object();
    EXPECT_TRUE(root.contains(QStringLiteral("verdict"))) << run.out.toStdString();
    return root.value(QStringLiteral("verdict")).toObject();
}

// The exit code tells of an alarm only if the option asks for it. Without it, an analysis that
// finds an alarm has still succeeded and gives 0.
TEST(AnalyzeVerdict, FailOnAlarmExitsFourOnlyOnAnAlarm) {
    struct Case {
        QStringList options;
        int exitCode;
    };
    // The samples lie between 1.5 and 9 °C. A limit of 8 is passed for 120 s with no allowance,
    // which is an alarm; 20 and 0 are never passed, so there is a verdict but no alarm.
    const std::vector<Case> cases = {
        {{"--high", "1=8", "--fail-on-alarm"}, 4},
        {{"--high", "1=8"}, 0},
        {{"--high", "1=20", "--low", "1=0", "--fail-on-alarm"}, 0},
        {{"--fail-on-alarm"}, 0}, // no level: no verdict
    };
    for (const Case& c : cases) {
        const CliRun run = runCli(QStringList{"analyze", coldRoom()} + c.options);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.options.join(' ').toStdString();
        // The figures are written whatever the exit code is; exit code 4 doesn't mean that the
        // output is missing.
        EXPECT_TRUE(run.out.contains(QStringLiteral("time_above_s")));
    }
}

// The profile is chosen by name, so its binding plays no part here.
TEST_F(ProfilesFile, JsonVerdictOfANamedProfile) {
    const CliRun run = runCli({"analyze", coldRoom(), "--profiles", write(kFridge), "--profile",
                               "Fridge", "--json", "--fail-on-alarm"});
    EXPECT_EQ(run.exitCode, 4) << run.err.toStdString();
    const QJsonObject verdict = verdictOf(run);
    EXPECT_EQ(verdict.value(QStringLiteral("result")).toString(), QStringLiteral("alarm"));
    const QJsonArray reasons = verdict.value(QStringLiteral("reasons")).toArray();
    // One reason only. The 120 s above are over the single allowance of 60 s, while the 60 s below
    // equal the cumulative allowance, and a time must be longer than its allowance to count.
    ASSERT_EQ(reasons.size(), 1);
    // The allowance is written in minutes in the profile and in seconds here: "single 1" becomes
    // 60.
    EXPECT_EQ(reasons[0].toObject(), QJsonObject({{"channel", 1},
                                                  {"level", "high1"},
                                                  {"limit", 8},
                                                  {"allowance_kind", "single"},
                                                  {"allowance_s", 60},
                                                  {"measured_s", 120}}));
    // The figures use the profile's high1 and low1 limits.
    const QJsonObject first = QJsonDocument::fromJson(run.out.toUtf8())
                                  .object()
                                  .value(QStringLiteral("channels"))
                                  .toArray()[0]
                                  .toObject();
    EXPECT_EQ(first.value(QStringLiteral("high")).toDouble(), 8.0);
    EXPECT_EQ(first.value(QStringLiteral("low")).toDouble(), 2.0);
}

// No --profile is given. The profile is found through the binding, whose type and title are those
// of the data file.
TEST_F(ProfilesFile, TheBoundProfileJudgesAndItsVerdictLeadsTheLines) {
    const CliRun run = runCli({"analyze", coldRoom(), "--profiles", write(kFridge)});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    // The profile and the verdict come before the first channel, and the alarm doesn't change the
    // exit code, as --fail-on-alarm isn't given. Durations in the reason are written as h:mm:ss,
    // so 120 s are 0:02:00.
    EXPECT_TRUE(run.out.startsWith(
        QStringLiteral("profile: Fridge\n"
                       "verdict: Alarm\n"
                       "verdict.reason: channel 1, High 1 (8.00 \u00B0C): one excursion of "
                       "0:02:00, allowed 0:01:00 single\n"
                       "index: 1\n")))
        << run.out.toStdString();
}

// A profile that can't be used counts as a usage error, as a wrong option does.
TEST_F(ProfilesFile, ErrorsExitTwoAndNameTheFileLineSectionAndKey) {
    const QString bad = write("[profile Fridge]\nch1_hgh1 = 8\n");
    const CliRun run = runCli({"analyze", coldRoom(), "--profiles", bad, "--profile", "Fridge"});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_TRUE(run.err.contains(
        bad + QStringLiteral(" line 2, section [profile Fridge], key ch1_hgh1: unknown key")))
        << run.err.toStdString();

    // This overwrites the file that "bad" names, so the run with the faulty text has to come
    // first.
    const QString good = write(kFridge);
    // A name the file doesn't hold; a named profile together with --high, two sources for the same
    // limits; and a profiles file that isn't there. The last gives 2, whereas a missing data file
    // gives 1.
    const std::vector<QStringList> usage = {
        {"--profiles", good, "--profile", "Freezer"},
        {"--profiles", good, "--profile", "Fridge", "--high", "1=8"},
        {"--profiles", m_folder.filePath(QStringLiteral("none.conf")), "--profile", "Fridge"},
    };
    for (const QStringList& options : usage) {
        const CliRun failed = runCli(QStringList{"analyze", coldRoom()} + options);
        EXPECT_EQ(failed.exitCode, 2) << options.join(' ').toStdString();
        EXPECT_TRUE(failed.out.isEmpty());
    }
}

// A profile's second level adds its outer band: 9 °C is above High 2, 8.5 °C between the two
// high levels, 4 and 5 °C within, 1.5 °C below Low 1 (no Low 2), a minute each.
TEST_F(ProfilesFile, ASecondLevelAddsItsBand) {
    // The second level of 8.8 is set between the samples 8.5 and 9, so the two minutes above 8 °C
    // fall into different bands.
    const char* const twoLevels = "[profile Two]\n"
                                  "ch1_high2 = 8.8\n"
                                  "ch1_high1 = 8\n"
                                  "ch1_low1 = 2\n";
    const CliRun run = runCli({"analyze", coldRoom(), "--profiles", write(twoLevels), "--profile",
                               "Two", "--json", "--daily"});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QJsonArray bands = QJsonDocument::fromJson(run.out.toUtf8())
                                 .object()
                                 .value(QStringLiteral("channels"))
                                 .toArray()[0]
                                 .toObject()
                                 .value(QStringLiteral("bands"))
                                 .toArray();
    // Each band becomes one text of name, seconds and percent, so a single comparison checks
    // order, number and values, and a failure prints them readably.
    QStringList seen;
    for (const auto& band : bands) {
        const QJsonObject b = band.toObject();
        seen << QStringLiteral("%1 %2 %3")
                    .arg(b.value(QStringLiteral("band")).toString())
                    .arg(b.value(QStringLiteral("duration_s")).toDouble())
                    .arg(b.value(QStringLiteral("percent")).toDouble());
    }
    // From the lowest band to the highest, 60 + 120 + 60 + 60 = 300 s. There is no band below a
    // second low level, because the profile has none.
    EXPECT_EQ(seen, QStringList({QStringLiteral("low2_low1 60 20"), QStringLiteral("within 120 40"),
                                 QStringLiteral("high1_high2 60 20"),
                                 QStringLiteral("above_high2 60 20")}));
}

} // namespace
