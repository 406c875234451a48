// The monitor in process on simulated lines: a scripted excursion raises its alarm on time,
// korvalo-cli's acknowledgement reaches the delivery, a silent recorder neither delays the
// others nor goes unnoticed, and every answered poll lands in the archive.
#include "MonitorFixture.h"

#include "support/core/CliRun.h"

#include <QDeadlineTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlQuery>

#include <atomic>

using namespace korvalo;
using namespace korvalo::monitor;
using namespace korvalo::monitor::testing;

namespace {

// Channel 1 may stay above 8.00 for five minutes at a stretch before the alarm is raised.
analysis::ProfileFile vaccineProfile() {
    return analysis::parseProfileText(QStringLiteral("[profile Vaccine]\n"
                                                     "ch1_high1 = 8.00\n"
                                                     "ch1_high1_allowance = single 5\n"),
                                      QStringLiteral("profiles.conf"));
}

// Entries are "seconds=channel 1,channel 2", and each holds until the next. "0=5,40;120=9.25,40"
// reads 5 until 02:02 and 9.25 from then on. The script must parse, since the result is
// dereferenced.
sim::SimRecorderConfig scripted(const char* script) {
    sim::SimRecorderConfig config;
    config.liveScript = *sim::parseLiveScript(QString::fromLatin1(script));
    return config;
}

// A failed count gives -1 and an unknown title gives 0, so neither can pass for the positive
// counts that the tests expect.
qint64 storedTimes(Archive& archive, const QString& title) {
    for (const RecorderRow& row : archive.recorders())
        if (row.title == title)
            return archive.countTimes(row.id, {}, {}).value_or(-1);
    return 0;
}

TEST_F(MonitorTest, AnExcursionRaisesAfterItsAllowanceAndTheCliAcknowledgementReachesDelivery) {
    // 9.25 °C from 02:02, back to 5 at 02:15.
    addRecorder(QStringLiteral("Cold room 3"), scripted("0=5,40;120=9.25,40;900=5,40"),
                QStringLiteral("Vaccine"));
    start(vaccineProfile());
    // Six polls bring the clock to 02:06; the two after the check bring it to 02:08.
    for (int minute = 1; minute <= 6; ++minute)
        ASSERT_TRUE(pollAfterMinute());
    EXPECT_EQ(delivery.count(QStringLiteral("raised")), 0) << "02:06: 4 minutes beyond";
    pollAfterMinute();
    pollAfterMinute();
    // The whole list is compared, which also shows that nothing else was delivered up to now.
    ASSERT_EQ(delivery.calls, QStringList{QStringLiteral("raised Cold room 3 level")})
        << "02:08: 6 minutes beyond";
    // A copy, because later deliveries make the vector grow and could leave a reference dangling.
    const AlarmNotice raised = delivery.notices.back();
    EXPECT_DOUBLE_EQ(*raised.value, 9.25);
    EXPECT_EQ(raised.raisedAt, QDateTime(QDate(2027, 1, 4), QTime(2, 8)));

    ASSERT_TRUE(korvalo::testing::cliBuilt());
    // The archive holds one alarm, so its id plus 7 belongs to none. The command must refuse it
    // and leave the open alarm as it is.
    const auto unknown = korvalo::testing::runCli(
        {QStringLiteral("alarms"), QStringLiteral("ack"), QString::number(raised.id + 7),
         QStringLiteral("--note"), QStringLiteral("x"), QStringLiteral("--archive"), archivePath});
    EXPECT_EQ(unknown.exitCode, 1);
    EXPECT_EQ(unknown.err.trimmed(),
              QStringLiteral("korvalo-cli alarms: no open alarm %1").arg(raised.id + 7));
    const auto ack = korvalo::testing::runCli({QStringLiteral("alarms"), QStringLiteral("ack"),
                                               QString::number(raised.id), QStringLiteral("--note"),
                                               QStringLiteral("door shut"),
                                               QStringLiteral("--archive"), archivePath});
    ASSERT_EQ(ack.exitCode, 0) << ack.err.toStdString();
    // The command wrote to the archive from its own process. The poll at 02:09 finds the
    // acknowledgement and tells the delivery; the one at 02:10 must not tell it again.
    pollAfterMinute();
    EXPECT_EQ(delivery.count(QStringLiteral("acknowledged %1").arg(raised.id)), 1);
    pollAfterMinute();
    EXPECT_EQ(delivery.count(QStringLiteral("acknowledged")), 1) << "told once";

    // The script is back at 5 from 900 seconds, 02:15, so 02:16 is the second poll inside the
    // limit, and that one clears the alarm.
    while (clock.now().time() < QTime(2, 16))
        pollAfterMinute();
    EXPECT_EQ(delivery.count(QStringLiteral("cleared Cold room 3 level")), 1);
    EXPECT_EQ(delivery.count(QStringLiteral("raised")), 1);

    const auto json = korvalo::testing::runCli({QStringLiteral("alarms"), QStringLiteral("list"),
                                                QStringLiteral("--json"),
                                                QStringLiteral("--archive"), archivePath});
    ASSERT_EQ(json.exitCode, 0) << json.err.toStdString();
    const QJsonObject alarm =
        QJsonDocument::fromJson(json.outBytes).object()[QStringLiteral("alarms")][0].toObject();
    EXPECT_EQ(alarm[QStringLiteral("state")].toString(), QStringLiteral("cleared"));
    EXPECT_EQ(alarm[QStringLiteral("note")].toString(), QStringLiteral("door shut"));
    EXPECT_EQ(alarm[QStringLiteral("level")].toString(), QStringLiteral("high1"));
    // The first 19 characters run up to the seconds, so a UTC offset or fraction after them does
    // not matter.
    EXPECT_EQ(alarm[QStringLiteral("raised_at")].toString().left(19),
              QStringLiteral("2027-01-04T02:08:00"));

    const int answered = monitor->pollsAnswered();
    // Stopped before the count, so that what the journals still hold has reached the archive. The
    // Monitor object stays, as openArchive still calls it.
    monitor->stop();
    auto archive = openArchive();
    EXPECT_EQ(storedTimes(*archive, QStringLiteral("Cold room 3")), answered);
    const VerifyReport report = archive->verify();
    EXPECT_TRUE(report.ok) << report.firstProblem.toStdString();
    EXPECT_TRUE(QDir(folder.path())
                    .entryList({QStringLiteral("online-archive *.journal")}, QDir::Files)
                    .isEmpty())
        << "every journal is archived and gone";
}

// The second recorder answers poll 1, is silent for polls 2 to 5 and answers poll 6. With a
// threshold of 3 the alarm comes at poll 4, is not raised again at poll 5 and clears at the first
// answer.
TEST_F(MonitorTest, ASilentRecorderIsReportedWithoutDelayingTheOthers) {
    addRecorder(QStringLiteral("Freezer"));
    SimPort& silent = addRecorder(QStringLiteral("Cold room 3"));
    config_.silentAfterPolls = 3;
    start();
    ASSERT_TRUE(pollAfterMinute());
    // Set on the simulated device while the monitor runs; the line stays open and just gets no
    // answer.
    silent.device.faults().silent = true;
    EXPECT_FALSE(pollAfterMinute());
    EXPECT_FALSE(pollAfterMinute());
    EXPECT_EQ(delivery.count(QStringLiteral("raised")), 0);
    EXPECT_FALSE(pollAfterMinute());
    EXPECT_EQ(delivery.calls, QStringList{QStringLiteral("raised Cold room 3 silent")});
    EXPECT_FALSE(pollAfterMinute());
    silent.device.faults().silent = false;
    EXPECT_TRUE(pollAfterMinute());
    EXPECT_EQ(delivery.count(QStringLiteral("cleared Cold room 3 silent")), 1);

    monitor->stop();
    auto archive = openArchive();
    // The Freezer answered all six polls, while Cold room 3 has just the first and the last:
    // silence stores nothing and costs the other recorder nothing.
    EXPECT_EQ(storedTimes(*archive, QStringLiteral("Freezer")), 6);
    EXPECT_EQ(storedTimes(*archive, QStringLiteral("Cold room 3")), 2);
}

TEST_F(MonitorTest, AnArchiveThatRefusesWritesIsAnAlarmAndLosesNoPoll) {
    addRecorder(QStringLiteral("Cold room 3"));
    chunkMinutes = 1; // a series at every poll
    // Shared with the hook and atomic, because the hook may run on another thread while the test
    // changes the flag.
    auto refuse = std::make_shared<std::atomic<bool>>(true);
    archiveOpenHook = [refuse](Archive& archive) {
        // query_only makes SQLite reject writes on this connection while reads still work. It
        // stays set for the life of the connection, so clearing the flag helps from the next
        // opening on.
        if (*refuse)
            QSqlQuery(archive.database()).exec(QStringLiteral("PRAGMA query_only = ON"));
    };
    start();
    // Waiting after each poll lets the refused write happen before the next poll. The first poll
    // comes before any refusal, so the third is just the second to find one, and the fourth raises
    // the alarm.
    for (int n = 0; n < 3; ++n) {
        pollAfterMinute();
        monitor->waitUntilArchived();
    }
    EXPECT_EQ(delivery.count(QStringLiteral("raised")), 0);
    pollAfterMinute();
    EXPECT_EQ(delivery.calls, QStringList{QStringLiteral("raised Cold room 3 archive")})
        << "three polls that found the archive refusing";

    *refuse = false;
    // The archive is retried in wall time, so the number of polls until it recovers is not fixed.
    // The deadline is in real milliseconds, while each turn moves the monitor's clock on a minute.
    const QDeadlineTimer deadline(10000);
    while (delivery.count(QStringLiteral("cleared")) == 0 && !deadline.hasExpired()) {
        pollAfterMinute();
        monitor->waitUntilArchived();
    }
    EXPECT_EQ(delivery.count(QStringLiteral("cleared Cold room 3 archive")), 1);
    const int answered = monitor->pollsAnswered();
    monitor->stop();
    auto archive = openArchive();
    // The count includes the polls made while writes were refused: they were kept and stored
    // afterwards.
    EXPECT_EQ(storedTimes(*archive, QStringLiteral("Cold room 3")), answered);
}

TEST_F(MonitorTest, WithoutAProfileTheRecordersOwnLimitsAndItsBatteryAreWatched) {
    // The simulated recorder's own limits on channel 1 are -10 .. 40.
    SimPort& port = addRecorder(QStringLiteral("Cold room 3"), scripted("0=20,40;120=41,40"));
    // No profile is passed, so the limit of 40 comes from the recorder. 120 seconds is 02:02, so
    // the second poll reads 41 and raises at once.
    start();
    pollAfterMinute();
    EXPECT_TRUE(delivery.calls.isEmpty());
    pollAfterMinute();
    EXPECT_EQ(delivery.calls, QStringList{QStringLiteral("raised Cold room 3 level")})
        << "single 0: at the first poll beyond";
    // One poll at the low voltage is not enough; the alarm comes with the second.
    port.recorder.setSupplyVolts(2.4);
    pollAfterMinute();
    EXPECT_EQ(delivery.count(QStringLiteral("raised Cold room 3 battery")), 0);
    pollAfterMinute();
    EXPECT_EQ(delivery.count(QStringLiteral("raised Cold room 3 battery")), 1);
}

// Both monitors use the same archive and state folder, which is how the second learns of the open
// alarm. The recorder reads 41 throughout, so a monitor that forgot the alarm would raise it anew.
TEST_F(MonitorTest, AnAlarmOpenAtARestartIsResumedNotRaisedAgain) {
    addRecorder(QStringLiteral("Cold room 3"), scripted("0=41,40"));
    start();
    pollAfterMinute();
    ASSERT_EQ(delivery.count(QStringLiteral("raised")), 1);
    monitor.reset();

    // Cleared after the first monitor is gone, so that the list holds just what the second one
    // says.
    delivery.calls.clear();
    start();
    // The limits are read again at the first poll; the open alarm takes its place then.
    pollAfterMinute();
    pollAfterMinute();
    EXPECT_EQ(delivery.calls, QStringList{QStringLiteral("resume Cold room 3 level")});
    auto archive = openArchive();
    // A single row shows that the restarted monitor carried on the same alarm and did not store
    // another.
    EXPECT_EQ(archive->alarms(false)->size(), 1u);
}

} // namespace
