// E-mail through the SMTP sink: whom a raised alarm reaches, when it repeats and escalates, that
// acknowledging stops both, that clearing tells everyone told, and a restart's resume.
#include "support/notify/NotifyFixture.h"

#include "notify/AlarmDispatcher.h"

#include <QJsonArray>

namespace korvalo::testing {
namespace {

using monitor::NoticeState;

constexpr qint64 kMinuteMs = 60 * 1000;
const QString kSubject = QStringLiteral(
    "[Korvalo] ALARM Cold room 3 channel 1: 9.25 °C above High 1 (8.00 °C) since 02:14");

class EmailDeliveryTest : public ::testing::Test {
protected:
    EmailDeliveryTest() : sink(QStringLiteral("smtp_sink.py"), {}), clock(alarmStart()) {
        monitor::NotifyGroup night;
        night.name = QStringLiteral("night");
        night.emails = QStringList{QStringLiteral("duty@site.test")};
        night.repeatMinutes = 30;
        night.escalateAfterMinutes = 60;
        night.escalateTo = QStringLiteral("managers");
        monitor::NotifyGroup managers;
        managers.name = QStringLiteral("managers");
        managers.emails = QStringList{QStringLiteral("boss@site.test")};
        managers.repeatMinutes = 0;
        settings.groups = {night, managers};
        settings.smtp.url = QUrl(QStringLiteral("smtp://127.0.0.1:%1").arg(sink.port()));
        settings.smtp.from = QStringLiteral("monitor@site.test");
        settings.smtp.tlsOff = true;
    }

    void start() { delivery = makeAlarmDelivery(settings, clock, log, &acknowledger); }

    // Moves the clock by whole minutes, ticking at each one as the monitor's loop would.
    void advanceMinutes(int minutes) {
        for (int i = 0; i < minutes; ++i) {
            clock.advanceMs(kMinuteMs);
            delivery->tick();
        }
    }

    // The mails received, once there are `count` of them and every attempt is recorded.
    std::vector<QJsonObject> mails(std::size_t count) {
        const bool arrived =
            waitUntil([&] { return sink.events().size() >= count && log.attempts.size() >= count; },
                      [&] { delivery->tick(); });
        EXPECT_TRUE(arrived) << "mails: " << sink.events().size() << " of " << count;
        return sink.events();
    }

    static QString to(const QJsonObject& mail) { return mail["to"].toArray().at(0).toString(); }
    static QString subject(const QJsonObject& mail) { return mail["subject"].toString(); }

    LineSink sink;
    monitor::ManualMonitorClock clock;
    monitor::NotifySettings settings;
    RecordingLog log;
    RecordingAcknowledger acknowledger;
    std::unique_ptr<monitor::AlarmDelivery> delivery;
};

TEST_F(EmailDeliveryTest, RaisedAlarmMailsOnceThenRepeatsAndEscalatesOnce) {
    ASSERT_NE(sink.port(), 0);
    start();
    delivery->deliver(coldRoomAlarm(), NoticeState::Raised);
    auto received = mails(1);
    EXPECT_EQ(to(received[0]), "duty@site.test");
    EXPECT_EQ(received[0]["from"].toString(), "monitor@site.test");
    EXPECT_EQ(subject(received[0]), kSubject);
    const QString body = received[0]["body"].toString();
    EXPECT_TRUE(body.contains(QStringLiteral("korvalo-cli alarms ack 17 --note TEXT")))
        << body.toStdString();
    EXPECT_TRUE(body.contains(QStringLiteral("9.25 °C"))) << body.toStdString();
    EXPECT_TRUE(body.contains(QStringLiteral("8.00 °C"))) << body.toStdString();

    // Told twice by the engine, sent once; nothing until the repeat time. The mails come in the
    // order they were sent, so a premature one would be second.
    delivery->deliver(coldRoomAlarm(), NoticeState::Raised);
    advanceMinutes(30);
    received = mails(2);
    EXPECT_EQ(to(received[1]), "duty@site.test");
    EXPECT_EQ(subject(received[1]), QString(kSubject).replace("ALARM", "ALARM (repeated)"));

    // At 60 minutes the second repeat and the one escalation.
    advanceMinutes(30);
    received = mails(4);
    QStringList lastTwo{to(received[2]) + " " + subject(received[2]),
                        to(received[3]) + " " + subject(received[3])};
    lastTwo.sort();
    EXPECT_EQ(
        lastTwo,
        (QStringList{"boss@site.test " + QString(kSubject).replace("ALARM", "ALARM (escalated)"),
                     "duty@site.test " + QString(kSubject).replace("ALARM", "ALARM (repeated)")}));

    // Escalated once only; the managers repeat never, the night group every 30 minutes.
    advanceMinutes(60);
    received = mails(6);
    EXPECT_EQ(to(received[4]), "duty@site.test");
    EXPECT_EQ(to(received[5]), "duty@site.test");
    for (const auto& attempt : log.attempts) {
        EXPECT_EQ(attempt.outcome, "sent");
        EXPECT_EQ(attempt.channel, "email");
        EXPECT_EQ(attempt.alarmId, 17);
    }
}

TEST_F(EmailDeliveryTest, AcknowledgedAlarmIsNotRepeatedAndItsClearingReachesEveryoneTold) {
    ASSERT_NE(sink.port(), 0);
    start();
    delivery->deliver(coldRoomAlarm(), NoticeState::Raised);
    advanceMinutes(60);
    ASSERT_EQ(mails(4).size(), 4U); // raised, repeated twice, escalated

    delivery->acknowledged(17);
    advanceMinutes(180);
    delivery->deliver(coldRoomAlarm(), NoticeState::Cleared);
    const auto received = mails(6);
    ASSERT_EQ(received.size(), 6U) << "mails after the acknowledgement";
    QStringList cleared{to(received[4]), to(received[5])};
    cleared.sort();
    EXPECT_EQ(cleared, (QStringList{"boss@site.test", "duty@site.test"}));
    EXPECT_TRUE(subject(received[4]).startsWith("[Korvalo] CLEARED Cold room 3 channel 1: "))
        << subject(received[4]).toStdString();

    // Closed: nothing more, however long the clock runs.
    advanceMinutes(120);
    delivery->deliver(coldRoomAlarm(), NoticeState::Cleared);
    const monitor::AlarmNotice other = [] {
        auto notice = coldRoomAlarm();
        notice.id = 18;
        return notice;
    }();
    delivery->deliver(other, NoticeState::Raised);
    const auto after = mails(7);
    EXPECT_EQ(subject(after[6]).left(16), "[Korvalo] ALARM ") << "only the new alarm's mail";
}

// After a restart the schedule goes on from the last mail: no second "raised"; an escalation
// that fell due while the monitor was down is sent, an acknowledged alarm only clears.
TEST_F(EmailDeliveryTest, ResumeContinuesTheScheduleWithoutANewRaisedMail) {
    ASSERT_NE(sink.port(), 0);
    start();
    clock.advanceMs(70 * kMinuteMs);
    delivery->resume(coldRoomAlarm(), false, alarmStart().addSecs(50 * 60));
    delivery->tick();
    // The escalation due at 60 minutes was missed while down; the repeat is due at 50 + 30.
    auto received = mails(1);
    EXPECT_EQ(to(received[0]), "boss@site.test");
    EXPECT_EQ(subject(received[0]), QString(kSubject).replace("ALARM", "ALARM (escalated)"));

    // Resumed after its escalation went out (due at 60, last mail at 65): the managers are among
    // those told, without a second "escalated".
    auto escalatedAlarm = coldRoomAlarm();
    escalatedAlarm.id = 19;
    delivery->resume(escalatedAlarm, false, alarmStart().addSecs(65 * 60));
    delivery->tick();

    auto acknowledgedAlarm = coldRoomAlarm();
    acknowledgedAlarm.id = 18;
    delivery->resume(acknowledgedAlarm, true, alarmStart());
    advanceMinutes(10); // to 80: the repeat of 17 only
    received = mails(2);
    EXPECT_EQ(to(received[1]), "duty@site.test");
    EXPECT_EQ(subject(received[1]), QString(kSubject).replace("ALARM", "ALARM (repeated)"));
    delivery->deliver(acknowledgedAlarm, NoticeState::Cleared);
    received = mails(3);
    EXPECT_EQ(to(received[2]), "duty@site.test");
    EXPECT_TRUE(subject(received[2]).startsWith("[Korvalo] CLEARED"))
        << subject(received[2]).toStdString();
    delivery->deliver(escalatedAlarm, NoticeState::Cleared);
    received = mails(5);
    QStringList cleared{to(received[3]) + " " + subject(received[3]).section(' ', 1, 1),
                        to(received[4]) + " " + subject(received[4]).section(' ', 1, 1)};
    cleared.sort();
    EXPECT_EQ(cleared, (QStringList{"boss@site.test CLEARED", "duty@site.test CLEARED"}));
}

// A clock that jumps (a suspended machine, a loop that stalled) brings one repeat, not one for
// each repeat time missed.
TEST_F(EmailDeliveryTest, ClockJumpBringsOneRepeatNotABurst) {
    ASSERT_NE(sink.port(), 0);
    settings.groups[0].escalateAfterMinutes.reset();
    start();
    delivery->deliver(coldRoomAlarm(), NoticeState::Raised);
    ASSERT_EQ(mails(1).size(), 1U);
    clock.advanceMs(180 * kMinuteMs);
    for (int second = 0; second < 5; ++second) {
        delivery->tick();
        clock.advanceMs(1000);
    }
    delivery->deliver(coldRoomAlarm(), NoticeState::Cleared);
    const auto received = mails(3);
    EXPECT_EQ(subject(received[1]), QString(kSubject).replace("ALARM", "ALARM (repeated)"));
    EXPECT_TRUE(subject(received[2]).startsWith("[Korvalo] CLEARED"))
        << "a second repeat: " << subject(received[2]).toStdString();
}

} // namespace
} // namespace korvalo::testing
