// korvalo-monitor as a program on pseudo-terminals: configuration errors, an end-to-end run
// with a live excursion, a recorder that dies and an acknowledgement, and kill -9 with a
// restart while four recorders are polled.
#include "MonitorProgram.h"

#include "core/archive/Archive.h"
#include "core/realtime/LiveJournal.h"
#include "core/realtime/OnlineArchive.h"
#include "support/core/CliRun.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

using namespace korvalo;
using namespace korvalo::monitor::testing;
using korvalo::testing::runCli;
using korvalo::testing::SimProcess;

namespace {

// Judges the monitor from outside, by its exit codes, its log, the journals in its state folder
// and the archive it writes. A test starts simulators, writes a configuration that names their
// paths, then either runs the program to its end or starts it and waits for log lines. The test
// process opens the archive itself only after the monitor has ended; while it runs, alarms are
// read and acknowledged through korvalo-cli. The fixture owns the folder, the program and the
// simulators, so one configuration can be rewritten and run again over the same archive.
class MonitorProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A skip in SetUp keeps the test body from running, so no test meets the null `program`
        // this return leaves behind.
        if (!QFile::exists(monitorProgram()) || !QFile::exists(SimProcess::program()))
            GTEST_SKIP() << "korvalo-monitor or korvalo-sim is not built";
        program = std::make_unique<MonitorProgram>(home);
    }

    // A simulator whose channel 1 goes beyond its own high limit (40) after `after` seconds.
    SimProcess& startSim(int after) {
        // Each simulator sits behind a unique_ptr, so a reference returned earlier stays valid
        // when a later call makes the vector grow.
        sims.push_back(std::make_unique<SimProcess>());
        // With `after` = 6 the script reads "0=20,40;6=45,40": 20 from the start, then 45 against
        // the limit of 40 from second 6. With 0 both entries stand at second 0.
        const QString script = QStringLiteral("0=20,40;%1=45,40").arg(after);
        // EXPECT and not ASSERT, because a fatal assertion can only be used in a function that
        // returns void. openArchive() has the same limit, so both report a failure and still
        // return their object.
        EXPECT_TRUE(sims.back()->start({QStringLiteral("--live-script"), script}));
        return *sims.back();
    }

    std::unique_ptr<Archive> openArchive() const {
        ArchiveTarget target;
        target.path = program->archivePath();
        auto archive = std::make_unique<Archive>(target);
        EXPECT_TRUE(archive->open()) << archive->errorText().toStdString();
        return archive;
    }

    // Members are destroyed in reverse order: the simulators, then the program, then the folder it
    // was made with. Moving `home` below `program` would turn that round.
    QTemporaryDir home;
    std::unique_ptr<MonitorProgram> program;
    std::vector<std::unique_ptr<SimProcess>> sims;
};

TEST_F(MonitorProgramTest, AConfigurationErrorExitsTwoWithoutPolling) {
    // 2 lies just outside the accepted range of 5 to 3600. The log is compared as a whole, so a
    // second message would fail the test as surely as a wrong line number.
    program->writeConfig(QStringLiteral("poll_seconds = 2"),
                         recorderSection(QStringLiteral("A"), QStringLiteral("/dev/null")));
    EXPECT_EQ(program->run({}), 2);
    EXPECT_EQ(program->log().trimmed(),
              QStringLiteral("korvalo-monitor: %1 line 2, section [monitor], key poll_seconds: "
                             "\"2\" is not a whole number of seconds from 5 to 3600")
                  .arg(program->configPath()));
    // The archive file is made by a run that gets past its configuration, so its absence shows
    // that the error came first.
    EXPECT_FALSE(QFile::exists(program->archivePath())) << "nothing was opened";

    // 5 is the lowest accepted interval, which leaves the profile as the one error to report.
    program->writeConfig(QStringLiteral("poll_seconds = 5"),
                         recorderSection(QStringLiteral("A"), QStringLiteral("/dev/null"),
                                         QStringLiteral("profile = Vaccine")));
    EXPECT_EQ(program->run({QStringLiteral("--check")}), 2);
    EXPECT_TRUE(program->log().contains(
        QStringLiteral("key profile: no profile named \"Vaccine\" in profiles.conf")))
        << program->log().toStdString();

    // The same configuration without the profile line passes, so the 2 above came from that line.
    // /dev/null is no recorder, yet --check accepts it: the check does not need an answer from the
    // port.
    program->writeConfig(QStringLiteral("poll_seconds = 5"),
                         recorderSection(QStringLiteral("A"), QStringLiteral("/dev/null")));
    EXPECT_EQ(program->run({QStringLiteral("--check")}), 0) << program->log().toStdString();
}

TEST_F(MonitorProgramTest, OnceExitsOneWhenARecorderDoesNotAnswer) {
    SimProcess& answering = startSim(0);
    // One port answers and the other does not exist. The exit code reports the failure, while the
    // good answer must still reach the archive.
    program->writeConfig(
        QStringLiteral("poll_seconds = 5"),
        recorderSection(QStringLiteral("Cold room 3"), answering.path()) +
            recorderSection(QStringLiteral("Gone"), QStringLiteral("/dev/korvalo-no-such-port")));
    EXPECT_EQ(program->run({QStringLiteral("--once")}), 1) << program->log().toStdString();
    auto archive = openArchive();
    ASSERT_EQ(archive->recorders().size(), 1u) << "the answer that came is archived";
    // A single pass leaves a single sample time for the recorder.
    EXPECT_EQ(archive->countTimes(archive->recorders()[0].id, {}, {}), 1);

    // Only the missing port is taken out; the simulator and the archive stay as they were. An exit
    // code of 0 now ties the earlier 1 to that port.
    program->writeConfig(QStringLiteral("poll_seconds = 5"),
                         recorderSection(QStringLiteral("Cold room 3"), answering.path()));
    EXPECT_EQ(program->run({QStringLiteral("--once")}), 0) << program->log().toStdString();
}

TEST_F(MonitorProgramTest, EndToEndAnExcursionADeadRecorderAndAnAcknowledgement) {
    SimProcess& cold = startSim(6);
    // This excursion lies 100000 seconds away, far beyond the test's run, so the freezer can raise
    // an alarm only by falling silent.
    SimProcess& freezer = startSim(100000);
    program->writeConfig(QStringLiteral("poll_seconds = 5\nsilent_after_polls = 2"),
                         recorderSection(QStringLiteral("Cold room 3"), cold.path()) +
                             recorderSection(QStringLiteral("Freezer"), freezer.path()));
    program->start({});
    // Waiting for alarm 1 before the freezer is killed fixes the numbering: the silent alarm
    // becomes number 2, which the acknowledgement below names.
    ASSERT_TRUE(program->waitForLog(QStringLiteral("alarm 1 raised: Cold room 3 channel 1 High 1 "
                                                   "at 45.00"),
                                    20000))
        << program->log().toStdString();
    // The port is the monitor's: korvalo-cli is told who holds it.
    const auto status = runCli({QStringLiteral("status"), QStringLiteral("--port"), cold.path(),
                                QStringLiteral("--type"), QStringLiteral("KV-TH2 Temp/Humidity")});
    EXPECT_EQ(status.exitCode, 1);
    EXPECT_TRUE(status.err.contains(QStringLiteral("%1 is in use by korvalo-monitor (pid %2)")
                                        .arg(cold.path())
                                        .arg(program->pid())))
        << status.err.toStdString();
    // Two missed polls at 5 seconds each make a recorder silent, so the alarm is due after roughly
    // 10 seconds, well inside the 20 allowed.
    freezer.kill();
    ASSERT_TRUE(program->waitForLog(QStringLiteral("alarm 2 raised: Freezer: silent"), 20000))
        << program->log().toStdString();

    const QStringList archive{QStringLiteral("--archive"), program->archivePath()};
    const auto ack = runCli(QStringList{QStringLiteral("alarms"), QStringLiteral("ack"),
                                        QStringLiteral("2"), QStringLiteral("--note"),
                                        QStringLiteral("freezer unplugged for cleaning")} +
                            archive);
    EXPECT_EQ(ack.exitCode, 0) << ack.err.toStdString();
    // --open lists acknowledged alarms too, so both come back, with the later one, the silent
    // freezer, first.
    const auto list = runCli(
        QStringList{QStringLiteral("alarms"), QStringLiteral("--open"), QStringLiteral("--json")} +
        archive);
    ASSERT_EQ(list.exitCode, 0) << list.err.toStdString();
    const QJsonArray alarms =
        QJsonDocument::fromJson(list.outBytes).object()[QStringLiteral("alarms")].toArray();
    // Fatal, because the checks below index both entries.
    ASSERT_EQ(alarms.size(), 2);
    EXPECT_EQ(alarms[0][QStringLiteral("kind")].toString(), QStringLiteral("silent"));
    EXPECT_EQ(alarms[0][QStringLiteral("state")].toString(), QStringLiteral("acknowledged"));
    EXPECT_EQ(alarms[1][QStringLiteral("state")].toString(), QStringLiteral("open"));
    EXPECT_EQ(alarms[1][QStringLiteral("value")].toDouble(), 45.0);

    // The monitor has to end before the archive is verified and opened here, and its exit code
    // shows that the stop was an orderly one.
    EXPECT_EQ(program->terminate(), 0) << program->log().toStdString();
    const auto verify =
        runCli(QStringList{QStringLiteral("archive"), QStringLiteral("verify")} + archive);
    EXPECT_EQ(verify.exitCode, 0) << verify.out.toStdString() << verify.err.toStdString();
    auto opened = openArchive();
    EXPECT_EQ(opened->recorders().size(), 2u);
}

// The sample times a journal of the state folder holds, by recorder.
std::map<QString, QStringList> journalTimes(const QString& folder) {
    // Keyed by the title in the journal's header, so several journals of one recorder add up to
    // one list.
    std::map<QString, QStringList> times;
    for (const QString& path : onlineArchiveJournals(folder)) {
        const auto contents = LiveJournal::read(path);
        // A journal that cannot be read adds nothing. While the monitor is running the caller
        // simply reads again.
        if (!contents)
            continue;
        for (const QString& time : contents->samples.times)
            times[contents->header.title] << time;
    }
    return times;
}

TEST_F(MonitorProgramTest, KillNineDuringPollingOfFourRecordersLosesNoSampleNorRaisesTwice) {
    QString sections;
    for (int n = 1; n <= 4; ++n)
        sections += recorderSection(QStringLiteral("Room %1").arg(n), startSim(0).path());
    program->writeConfig(QStringLiteral("poll_seconds = 5"), sections);
    program->start({});
    // Two polls of every recorder are in their journals, and every alarm was raised.
    for (int n = 1; n <= 4; ++n)
        ASSERT_TRUE(program->waitForLog(QStringLiteral("raised: Room %1 channel 1").arg(n), 20000))
            << program->log().toStdString();
    const QDeadlineTimer deadline(20000);
    // Declared outside the lambda, which refills it on each reading; after the kill it holds the
    // times the archive must account for.
    std::map<QString, QStringList> polled;
    // The count of four is needed as well: all_of is true for an empty map and would not notice a
    // recorder that has no journal yet.
    const auto twiceEach = [&] {
        polled = journalTimes(program->stateFolder());
        return polled.size() == 4 &&
               std::all_of(polled.begin(), polled.end(),
                           [](const auto& entry) { return entry.second.size() >= 2; });
    };
    // The text waited for does not come, so the call serves as a pause of up to 200 ms between two
    // readings of the journals.
    while (!twiceEach() && !deadline.hasExpired())
        program->waitForLog(QStringLiteral("never written"), 200);
    ASSERT_TRUE(twiceEach());
    program->killHard();
    // Read again because polls may have been written since the last look, and read before the
    // restart, which empties the state folder of journals.
    polled = journalTimes(program->stateFolder()); // what the kill left

    EXPECT_EQ(program->run({QStringLiteral("--once")}), 0) << program->log().toStdString();
    // The first run logged a raise for each room, so this check depends on log() giving the output
    // of the latest run alone.
    EXPECT_FALSE(program->log().contains(QStringLiteral("raised"))) << program->log().toStdString();
    auto archive = openArchive();
    for (const RecorderRow& recorder : archive->recorders()) {
        SCOPED_TRACE(recorder.title.toStdString());
        ASSERT_EQ(polled.count(recorder.title), 1u);
        // From and to are the same time, so the count covers that one sample: 0 would mean it was
        // lost, 2 that it was stored twice. A failed count becomes 0 and fails too.
        for (const QString& time : polled[recorder.title])
            EXPECT_EQ(archive->countTimes(recorder.id, time, time).value_or(0), 1)
                << time.toStdString();
    }
    // The loop goes over what the archive holds and would pass over a recorder missing from it;
    // the count closes that gap.
    EXPECT_EQ(archive->recorders().size(), 4u);
    const auto alarms = archive->alarms(false);
    ASSERT_TRUE(alarms);
    EXPECT_EQ(alarms->size(), 4u) << "one alarm per recorder, not raised again after the kill";
    // The restart has moved the samples into the archive, so no journal may be left to be taken in
    // a second time.
    EXPECT_TRUE(onlineArchiveJournals(program->stateFolder()).isEmpty());
}

} // namespace
