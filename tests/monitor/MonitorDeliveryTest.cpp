// One alarm's whole life from the simulated line to the mailbox: the monitor in process with the
// real delivery, its mails to the SMTP sink and its webhook to the HTTP sink, each attempt a row
// of the archive's notifications.
#include "MonitorFixture.h"

#include "notify/AlarmDispatcher.h"
#include "support/core/CliRun.h"
#include "support/notify/NotifyFixture.h"

#include "core/archive/ArchiveAlarms.h"

#include <QJsonArray>
#include <QSqlQuery>

using namespace korvalo;
using namespace korvalo::monitor;
using namespace korvalo::monitor::testing;
using korvalo::testing::LineSink;

namespace {

// The kitchen group mails this address and the managers group mails kBoss. Sorting puts "boss"
// before "duty", which the check of the two clearing mails relies on.
const QString kDuty = QStringLiteral("duty@site.test");
const QString kBoss = QStringLiteral("boss@site.test");

// Setting makeDelivery puts the real delivery in place of the fixture's recording one, so the
// inherited `delivery` stays empty here and results are read from the two sinks and the archive.
// The constructor defines "kitchen" itself, so start() does not add its empty group of that name.
class MonitorDeliveryTest : public MonitorTest {
protected:
    // The sinks are initialised before the body runs, because their ports go into the webhook and
    // SMTP addresses built there.
    MonitorDeliveryTest()
        : smtp(QStringLiteral("smtp_sink.py"), {}), http(QStringLiteral("http_sink.py"), {}) {
        NotifyGroup kitchen;
        kitchen.name = QStringLiteral("kitchen");
        kitchen.emails = QStringList{kDuty};
        kitchen.webhook = QUrl(QStringLiteral("http://127.0.0.1:%1/alarms").arg(http.port()));
        // For an alarm raised at 02:08 these give repeats at 02:18 and 02:28 and the escalation at
        // 02:23.
        kitchen.repeatMinutes = 10;
        kitchen.escalateAfterMinutes = 15;
        kitchen.escalateTo = QStringLiteral("managers");
        NotifyGroup managers;
        managers.name = QStringLiteral("managers");
        managers.emails = QStringList{kBoss};
        managers.repeatMinutes = 0;
        config_.notify.groups = {kitchen, managers};
        config_.notify.smtp.url = QUrl(QStringLiteral("smtp://127.0.0.1:%1").arg(smtp.port()));
        config_.notify.smtp.from = QStringLiteral("monitor@site.test");
        config_.notify.smtp.tlsOff = true;
        // The clock handed over is the monitor's own, so repeats and escalation fall due in the
        // test's minutes and not in wall time.
        makeDelivery = [](const NotifySettings& settings, MonitorClock& deliveryClock,
                          DeliveryLog& log, AlarmAcknowledger* acknowledger) {
            return makeAlarmDelivery(settings, deliveryClock, log, acknowledger);
        };
    }

    // Polls a minute apart until the monitor's clock shows `time`.
    void pollUntil(const QTime& time) {
        // Compares the time of day alone, so a test must stay within one day. A time already
        // reached polls nothing. A failed ASSERT leaves this helper but not the test that called
        // it.
        while (clock.now().time() < time)
            ASSERT_TRUE(pollAfterMinute()) << clock.now().toString().toStdString();
    }

    // Once both sinks have received that many; the monitor's own polls started every send. The
    // mails in the order sent, "to subject" each.
    QStringList received(std::size_t mails, std::size_t webhooks) {
        // The counts are lower bounds: a surplus mail is noticed where the caller compares the
        // whole list or its size. After a timeout the counts are reported and whatever did arrive
        // is still returned.
        const bool arrived = korvalo::testing::waitUntil(
            [&] { return smtp.events().size() >= mails && http.events().size() >= webhooks; },
            [] {});
        EXPECT_TRUE(arrived) << "mails " << smtp.events().size() << " of " << mails << ", webhooks "
                             << http.events().size() << " of " << webhooks;
        QStringList lines;
        // The first recipient is enough, since each group here has one address.
        for (const QJsonObject& mail : smtp.events())
            lines << mail[QStringLiteral("to")].toArray().at(0).toString() + QLatin1Char(' ') +
                         mail[QStringLiteral("subject")].toString();
        return lines;
    }

    // The body is JSON text inside the sink's own JSON event, hence the second parse. A body that
    // does not parse gives an empty state, which then fails the comparison. Nothing waits here, so
    // call received() first.
    QStringList webhookStates() {
        QStringList states;
        for (const QJsonObject& request : http.events())
            states << QJsonDocument::fromJson(request[QStringLiteral("body")].toString().toUtf8())
                          .object()[QStringLiteral("state")]
                          .toString();
        return states;
    }

    LineSink smtp;
    LineSink http;
};

TEST_F(MonitorDeliveryTest, AnExcursionIsMailedRepeatedEscalatedAcknowledgedAndCleared) {
    // Checked here because a constructor cannot use ASSERT. The addresses in the configuration
    // were built from these ports.
    ASSERT_NE(smtp.port(), 0);
    ASSERT_NE(http.port(), 0);
    // 9.25 °C from 02:02, back to 5 at 02:45; High 1 with a 5-minute single allowance.
    addRecorder(
        QStringLiteral("Cold room 3"),
        [] {
            sim::SimRecorderConfig config;
            // Times are seconds from the recorder's start at 02:00, so 120 is 02:02 and 2700 is
            // 02:45. The values follow the channel order, temperature then humidity.
            config.liveScript =
                *sim::parseLiveScript(QStringLiteral("0=5,40;120=9.25,40;2700=5,40"));
            return config;
        }(),
        QStringLiteral("Vaccine"));
    // Comes after addRecorder, because start() copies the configuration. The section name must
    // match the profile given to the recorder.
    start(analysis::parseProfileText(QStringLiteral("[profile Vaccine]\n"
                                                    "ch1_high1 = 8.00\n"
                                                    "ch1_high1_allowance = single 5\n"),
                                     QStringLiteral("profiles.conf")));
    auto archive = openArchive();

    // 02:07 is exactly five minutes beyond and must not raise yet; the subject below pins the
    // raise to 02:08.
    pollUntil(QTime(2, 6));
    EXPECT_TRUE(archive->alarms(false)->empty()) << "02:06: 4 minutes beyond";
    pollUntil(QTime(2, 8));
    const auto raised = archive->alarms(false);
    ASSERT_EQ(raised->size(), 1U) << "02:08: 6 minutes beyond";
    const qint64 id = raised->front().id;
    // "since" is the time of raising, not 02:02 when the limit was passed. Repeats and the
    // escalation keep this text and differ in the label alone.
    const QString subject = QStringLiteral(
        "[Korvalo] ALARM Cold room 3 channel 1: 9.25 °C above High 1 (8.00 °C) since 02:08");
    // replace() changes its string in place, so it works on a copy.
    const auto repeated = QString(subject).replace("ALARM", "ALARM (repeated)");
    EXPECT_EQ(received(1, 1), QStringList{kDuty + ' ' + subject});

    // Polled on, the engine tells the delivery again and again; one mail until the repeat.
    pollUntil(QTime(2, 18));
    // Comparing the whole list shows that the ten polls since 02:08 brought one further mail and
    // no more.
    EXPECT_EQ(received(2, 2), (QStringList{kDuty + ' ' + subject, kDuty + ' ' + repeated}));
    pollUntil(QTime(2, 23));
    // The webhook count stays at 2, because the escalation goes to managers, which has no webhook.
    // value() gives an empty string when the third mail is missing, so the check fails without an
    // out-of-range access.
    EXPECT_EQ(received(3, 2).value(2),
              kBoss + ' ' + QString(subject).replace("ALARM", "ALARM (escalated)"));
    pollUntil(QTime(2, 28));
    EXPECT_EQ(received(4, 3).value(3), kDuty + ' ' + repeated);

    // The acknowledgement is written to the archive by another process; the monitor learns of it
    // by polling on.
    const auto ack = korvalo::testing::runCli({QStringLiteral("alarms"), QStringLiteral("ack"),
                                               QString::number(id), QStringLiteral("--note"),
                                               QStringLiteral("door shut"),
                                               QStringLiteral("--archive"), archivePath});
    ASSERT_EQ(ack.exitCode, 0) << ack.err.toStdString();
    // No repeat at 02:38 nor after; cleared after two polls back inside (from 02:45).
    pollUntil(QTime(2, 44));
    // alarms(true) lists the open alarms, acknowledged ones included; alarms(false) lists closed
    // ones as well.
    const auto acknowledged = archive->alarms(true);
    ASSERT_EQ(acknowledged->size(), 1U) << "acknowledged, it stays open until cleared";
    EXPECT_EQ(acknowledged->front().note, QStringLiteral("door shut"));
    // The limit of 02:50 ends the loop if the alarm never clears. The minute of clearing is read
    // from the archive and reused for the expected rows.
    while (!archive->alarms(true)->empty() && clock.now().time() < QTime(2, 50))
        ASSERT_TRUE(pollAfterMinute());
    const auto closed = archive->alarms(false);
    ASSERT_TRUE(closed->front().clearedAt.isValid()) << "still open at 02:50";
    const QString clearedAt = closed->front().clearedAt.time().toString("hh:mm");
    const QStringList mails = received(6, 4);
    ASSERT_EQ(mails.size(), 6) << mails.join('\n').toStdString();
    // The first four mails are raised, repeated, escalated and repeated. The order of the last two
    // is not fixed between the groups, so they are sorted.
    QStringList cleared = mails.mid(4);
    cleared.sort();
    EXPECT_TRUE(cleared[0].startsWith(kBoss + " [Korvalo] CLEARED Cold room 3 channel 1: "))
        << "a repeat after the acknowledgement would come first: "
        << mails.join('\n').toStdString();
    EXPECT_TRUE(cleared[1].startsWith(kDuty + " [Korvalo] CLEARED Cold room 3 channel 1: "))
        << cleared[1].toStdString();
    EXPECT_EQ(webhookStates(), (QStringList{"raised", "repeated", "repeated", "cleared"}));

    // Every attempt is a row of notifications, at the monitor's time of sending: the repeats
    // ten minutes apart, the escalation at fifteen.
    const auto attempts = [&] {
        // The query has no ORDER BY, so the rows are sorted as text, like the expected ones. Each
        // call queries again, which lets the wait below see new rows.
        QStringList rows;
        QSqlQuery query(archive->database());
        query.exec(
            QStringLiteral("SELECT alarm, channel, target, time, outcome FROM notifications"));
        while (query.next())
            rows << QStringLiteral("%1 %2 %3 %4 %5")
                        .arg(query.value(0).toString(), query.value(1).toString(),
                             query.value(2).toString(),
                             alarmTimeFromText(query.value(3).toString()).time().toString("hh:mm"),
                             query.value(4).toString());
        rows.sort();
        return rows;
    };
    // Ten rows are six mails and four webhook calls. No poll runs during this wait, so it ticks
    // the delivery itself while the clock stands still.
    const bool stored = korvalo::testing::waitUntil([&] { return attempts().size() >= 10; },
                                                    [&] { monitor->delivery().tick(); });
    EXPECT_TRUE(stored) << attempts().join('\n').toStdString();
    const QString webhook = QStringLiteral("http://127.0.0.1:%1/alarms").arg(http.port());
    QStringList expected;
    // Four times with a mail and a webhook call each make eight rows; the two mails to kBoss below
    // make ten. A failed attempt or an extra one would break the exact comparison.
    for (const QString& time :
         {QStringLiteral("02:08"), QStringLiteral("02:18"), QStringLiteral("02:28"), clearedAt}) {
        expected << QStringLiteral("%1 email %2 %3 sent").arg(id).arg(kDuty, time)
                 << QStringLiteral("%1 webhook %2 %3 sent").arg(id).arg(webhook, time);
    }
    for (const QString& time : {QStringLiteral("02:23"), clearedAt})
        expected << QStringLiteral("%1 email %2 %3 sent").arg(id).arg(kBoss, time);
    expected.sort();
    EXPECT_EQ(attempts(), expected);
}

} // namespace
