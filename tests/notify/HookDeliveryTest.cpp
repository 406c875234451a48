// The command hook and the webhook: the alarm's fields reach them as the environment and as
// JSON, the program runs without a shell, and a failing hook is recorded and retried.
#include "support/notify/NotifyFixture.h"

#include "notify/AlarmDispatcher.h"
#include "notify/CommandChannel.h"

#include <QFile>
#include <QJsonArray>
#include <QTemporaryDir>

namespace korvalo::testing {
namespace {

using monitor::NoticeState;

// An empty command or an empty URL leaves that hook out, so each test fills one and its log holds
// attempts of that hook alone. The repeat interval is 0, so that a second attempt at one alarm
// reads as a retry and not as a repeat.
monitor::NotifySettings hookSettings(const QStringList& command, const QUrl& webhook) {
    monitor::NotifyGroup night;
    night.name = QStringLiteral("night");
    night.command = command;
    night.webhook = webhook;
    night.repeatMinutes = 0;
    monitor::NotifySettings settings;
    settings.groups = {night};
    return settings;
}

// A file that can't be opened gives an empty map, so a hook that never wrote it fails the
// comparison. Other variables of the environment are dropped by the prefix test.
QMap<QString, QString> korvaloVariables(const QString& envFile) {
    QFile file(envFile);
    QMap<QString, QString> variables;
    if (!file.open(QIODevice::ReadOnly)) {
        return variables;
    }
    for (const QString& line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1String("KORVALO_ALARM_"))) {
            // The name ends at the first equals sign and the value is all that follows, so
            // "KORVALO_ALARM_ID=17" gives 17 and a value with an equals sign of its own stays
            // whole.
            variables.insert(line.section(QLatin1Char('='), 0, 0),
                             line.section(QLatin1Char('='), 1));
        }
    }
    return variables;
}

TEST(HookDeliveryTest, CommandGetsTheAlarmInItsEnvironmentWithoutAShell) {
    QTemporaryDir folder;
    // A space and a quote in the argument: a shell between would split or eat them.
    const QString envFile = folder.filePath(QStringLiteral("alarm 'env'.txt"));
    // With -c, the word after the script becomes $0 and the next one $1, so "hook" only fills the
    // first place and envFile arrives as $1. The redirection works because the command itself
    // names a shell.
    const QStringList command{"/bin/sh", "-c", "env > \"$1\"", "hook", envFile};
    monitor::ManualMonitorClock clock(alarmStart());
    RecordingLog log;
    auto delivery = makeAlarmDelivery(hookSettings(command, {}), clock, log, nullptr);
    delivery->deliver(coldRoomAlarm(), NoticeState::Raised);
    // The attempt is logged once the command has ended, so the file is complete when it is read
    // below.
    ASSERT_TRUE(waitUntil([&] { return !log.attempts.empty(); }, [&] { delivery->tick(); }));
    EXPECT_EQ(log.attempts[0].outcome, "sent");
    EXPECT_EQ(log.attempts[0].channel, "command");
    // The whole map is compared, so an additional KORVALO_ALARM_ variable fails the test as much
    // as a missing one. The numbers keep two decimals: 8.00, not 8.
    const QMap<QString, QString> expected{
        {"KORVALO_ALARM_ID", "17"},
        {"KORVALO_ALARM_STATE", "raised"},
        {"KORVALO_ALARM_RECORDER", "Cold room 3"},
        {"KORVALO_ALARM_CHANNEL", "1"},
        {"KORVALO_ALARM_LEVEL", "high1"},
        {"KORVALO_ALARM_LIMIT", "8.00"},
        {"KORVALO_ALARM_VALUE", "9.25"},
        {"KORVALO_ALARM_TIME", "2027-01-03T02:14:00+01:00"},
        {"KORVALO_ALARM_KIND", "level"},
    };
    EXPECT_EQ(korvaloVariables(envFile), expected);

    delivery->deliver(coldRoomAlarm(), NoticeState::Cleared);
    ASSERT_TRUE(waitUntil([&] { return log.attempts.size() == 2; }, [&] { delivery->tick(); }));
    // The redirection truncates the file on each run, so this state comes from the second run and
    // not from a leftover line of the first.
    EXPECT_EQ(korvaloVariables(envFile).value("KORVALO_ALARM_STATE"), "cleared");
}

TEST(HookDeliveryTest, FailingCommandIsRecordedAndRetried) {
    // The script gives the two parts the outcome must carry: the exit status and what was written
    // to standard error.
    const QStringList command{"/bin/sh", "-c", "echo no modem >&2; exit 3"};
    monitor::ManualMonitorClock clock(alarmStart());
    RecordingLog log;
    auto delivery = makeAlarmDelivery(hookSettings(command, {}), clock, log, nullptr);
    delivery->deliver(coldRoomAlarm(), NoticeState::Raised);
    ASSERT_TRUE(waitUntil([&] { return !log.attempts.empty(); }, [&] { delivery->tick(); }));
    EXPECT_EQ(log.attempts[0].outcome, "/bin/sh exited with status 3: no modem");
    // Only the manual clock moves, so the retry falls due without a real minute of waiting.
    // Attempts are stamped from that same clock, which makes the difference below exactly 60
    // seconds.
    clock.advanceMs(60 * 1000);
    ASSERT_TRUE(waitUntil([&] { return log.attempts.size() == 2; }, [&] { delivery->tick(); }));
    EXPECT_EQ(alarmStart().secsTo(log.attempts[1].time), 60);
}

// Acknowledged while its failing command still ran: the failure is recorded, not retried.
TEST(HookDeliveryTest, FailureOfAnAcknowledgedAlarmIsNotRetried) {
    QTemporaryDir folder;
    const QString gate = folder.filePath(QStringLiteral("gate"));
    // Fails for alarm 17 once the gate file exists, succeeds for any other alarm.
    const QStringList command{
        "/bin/sh", "-c",
        "[ \"$KORVALO_ALARM_ID\" = 17 ] || exit 0; while [ ! -e \"$1\" ]; do sleep 0.01; done; "
        "exit 1",
        "hook", gate};
    monitor::ManualMonitorClock clock(alarmStart());
    RecordingLog log;
    auto delivery = makeAlarmDelivery(hookSettings(command, {}), clock, log, nullptr);
    delivery->deliver(coldRoomAlarm(), NoticeState::Raised);
    // This has to come before the gate file is made: the script loops until the file exists, so
    // the command can't fail before the acknowledgement.
    delivery->acknowledged(17);
    // The temporary QFile creates an empty file and closes it at the end of the statement. The
    // script tests only that it exists.
    QFile(gate).open(QIODevice::WriteOnly);
    ASSERT_TRUE(waitUntil([&] { return !log.attempts.empty(); }, [&] { delivery->tick(); }));
    EXPECT_NE(log.attempts[0].outcome, "sent");
    // Half an hour is far beyond the 60 seconds after which a failed command is retried, so a
    // retry still pending would start at the next tick.
    clock.advanceMs(30 * 60 * 1000);
    delivery->tick();
    auto other = coldRoomAlarm();
    // Alarm 18 marks the end of the wait: its command exits with 0 at once. Without it, the
    // absence of a retry could only be shown by waiting for some arbitrary time.
    other.id = 18;
    delivery->deliver(other, NoticeState::Raised);
    // At least two, because a wrong retry of alarm 17 could add a third attempt between two
    // checks.
    ASSERT_TRUE(waitUntil([&] { return log.attempts.size() >= 2; }, [&] { delivery->tick(); }));
    EXPECT_EQ(log.attempts[1].alarmId, 18) << "alarm 17 was tried again";
}

TEST(HookDeliveryTest, CommandRunningPastItsTimeIsKilled) {
    // The channel is used without a dispatcher, so nothing has to be ticked. The sleep lasts 30
    // seconds and the wait below 10, so only a kill can end it in time.
    notify::CommandChannel channel(std::chrono::milliseconds(300));
    std::atomic<bool> done{false};
    QString outcome;
    notify::OutgoingMessage message{coldRoomAlarm(),
                                    NoticeState::Raised,
                                    {"command", "/bin/sleep 30", {"/bin/sleep", "30"}},
                                    alarmStart()};
    channel.send(message, [&](const QString& text) {
        outcome = text;
        // Set after the text, so whoever sees done as true also sees the complete outcome.
        done = true;
    });
    ASSERT_TRUE(waitUntil([&] { return done.load(); }, [] {}, 10000));
    EXPECT_EQ(outcome, "/bin/sleep killed after 300 ms");
}

TEST(HookDeliveryTest, WebhookGetsTheAlarmAsJson) {
    LineSink sink(QStringLiteral("http_sink.py"), {});
    ASSERT_NE(sink.port(), 0);
    const QUrl url(QStringLiteral("http://127.0.0.1:%1/alarms/in").arg(sink.port()));
    monitor::ManualMonitorClock clock(alarmStart());
    RecordingLog log;
    auto delivery = makeAlarmDelivery(hookSettings({}, url), clock, log, nullptr);
    auto silent = coldRoomAlarm();
    silent.id = 18;
    silent.kind = monitor::AlarmKind::Silent;
    // Channel 0 stands for the whole recorder and must go out as null, like the cleared level and
    // the reset limit and value.
    silent.channel = 0;
    silent.level.clear();
    silent.levelTitle.clear();
    silent.limit.reset();
    silent.value.reset();
    delivery->deliver(coldRoomAlarm(), NoticeState::Raised);
    delivery->deliver(silent, NoticeState::Raised);
    // The log and the sink learn of a request separately, so both must have two entries before
    // either is read.
    ASSERT_TRUE(waitUntil([&] { return log.attempts.size() == 2 && sink.events().size() == 2; },
                          [&] { delivery->tick(); }));
    EXPECT_EQ(log.attempts[0].outcome, "sent");
    EXPECT_EQ(log.attempts[0].target, url.toString());
    const QJsonObject request = sink.events()[0];
    EXPECT_EQ(request["path"].toString(), "/alarms/in");
    EXPECT_EQ(request["content_type"].toString(), "application/json");
    const QJsonObject level = QJsonDocument::fromJson(request["body"].toString().toUtf8()).object();
    EXPECT_EQ(level["id"].toInteger(), 17);
    EXPECT_EQ(level["state"].toString(), "raised");
    EXPECT_EQ(level["recorder"].toString(), "Cold room 3");
    EXPECT_EQ(level["channel"].toInt(), 1);
    EXPECT_EQ(level["level"].toString(), "high1");
    EXPECT_DOUBLE_EQ(level["limit"].toDouble(), 8.0);
    EXPECT_DOUBLE_EQ(level["value"].toDouble(), 9.25);
    EXPECT_EQ(level["time"].toString(), "2027-01-03T02:14:00+01:00");
    const QJsonObject recorderWide =
        QJsonDocument::fromJson(sink.events()[1]["body"].toString().toUtf8()).object();
    EXPECT_EQ(recorderWide["id"].toInteger(), 18);
    for (const char* field : {"channel", "level", "limit", "value"}) {
        // A missing key reads as undefined, not null, so the fields must be present.
        EXPECT_TRUE(recorderWide.contains(field) && recorderWide[field].isNull()) << field;
    }
}

TEST(HookDeliveryTest, WebhookAnsweringWithAnErrorIsRecordedAsFailed) {
    LineSink sink(QStringLiteral("http_sink.py"), {"--status", "503"});
    ASSERT_NE(sink.port(), 0);
    const QUrl url(QStringLiteral("http://127.0.0.1:%1/").arg(sink.port()));
    monitor::ManualMonitorClock clock(alarmStart());
    RecordingLog log;
    auto delivery = makeAlarmDelivery(hookSettings({}, url), clock, log, nullptr);
    delivery->deliver(coldRoomAlarm(), NoticeState::Raised);
    ASSERT_TRUE(waitUntil([&] { return !log.attempts.empty(); }, [&] { delivery->tick(); }));
    // An answer did arrive, yet its status makes the attempt a failure.
    EXPECT_EQ(log.attempts[0].outcome, url.toString() + ": HTTP status 503");
}

} // namespace
} // namespace korvalo::testing
