// The monitor's alarms in the archive: each change a row and a chained entry, delivery attempts
// kept, and verify finding an alarm row changed by hand.
#include "support/archive/ArchiveFixture.h"

#include <QJsonDocument>

#include <gmock/gmock.h>

namespace korvalo::testing {
namespace {

using ::testing::HasSubstr;

// These tests raise, acknowledge and clear alarms through an Archive and compare three records of
// the same events: the alarm rows, the notification rows and the audit entries. The first test
// walks one alarm through its life beside a second that stays open, then expects verify to pass.
// The second repeats a shorter life on a new backend for each case, runs one SQL statement behind
// the archive's back and looks for the resulting problem text. The fixture supplies the fixed
// alarm and the times that both tests share.
struct AlarmTampering {
    const char* name;
    const char* statement;
    const char* expectedProblem;
};

class ArchiveAlarms : public ArchiveOnBackend {
protected:
    // The +01:00 offset is part of the test data: the first test compares raisedAt after a round
    // trip and expects the same offset in the JSON of the cleared row.
    static AlarmRow coldRoomAlarm() {
        AlarmRow row;
        row.recorder = QStringLiteral("Cold room 3");
        row.channel = 1;
        row.level = QStringLiteral("high1");
        row.kind = QStringLiteral("level");
        row.value = 9.25;
        row.raisedAt = QDateTime(QDate(2027, 1, 4), QTime(2, 14), Qt::OffsetFromUTC, 3600);
        return row;
    }
    static QDateTime at(int hour, int minute) {
        return QDateTime(QDate(2027, 1, 4), QTime(hour, minute), Qt::OffsetFromUTC, 3600);
    }

    // Joining the texts lets one substring match look through the whole report, whichever position
    // the expected problem has in it.
    static QString problemTexts(const VerifyReport& report) {
        QStringList texts;
        for (const VerifyProblem& problem : report.problems)
            texts << problem.text;
        return texts.join(QLatin1Char('\n'));
    }
};

TEST_P(ArchiveAlarms, RaiseAcknowledgeClearEachWriteTheRowAndAnEntry) {
    auto archive = openMigrated();
    const auto id = archive->raiseAlarm(coldRoomAlarm());
    ASSERT_TRUE(id) << archive->errorText().toStdString();
    // The initialiser is positional, so it follows the field order of AlarmRow. Level and value
    // stay empty here, and the later 03:00 time puts this alarm ahead of the 02:14 one in the
    // lists.
    const auto silent = archive->raiseAlarm({0,
                                             QStringLiteral("Freezer"),
                                             0,
                                             {},
                                             QStringLiteral("silent"),
                                             {},
                                             at(3, 0),
                                             {},
                                             {},
                                             {},
                                             {},
                                             {}});
    ASSERT_TRUE(silent);

    EXPECT_TRUE(archive->recordNotification({*id, QStringLiteral("email"),
                                             QStringLiteral("cook@example.org"), at(2, 15),
                                             QStringLiteral("sent")}));
    // This attempt failed, yet it is the later of the two, so it sets lastNotified to 02:16 below.
    // It is also the one delivery that reaches the audit log.
    EXPECT_TRUE(archive->recordNotification({*id, QStringLiteral("webhook"),
                                             QStringLiteral("https://hooks.example.org/k"),
                                             at(2, 16), QStringLiteral("HTTP 500")}));
    EXPECT_EQ(archive->acknowledgeAlarm(*id, QStringLiteral("cook"), QStringLiteral("door shut"),
                                        at(2, 30)),
              AlarmAcknowledgement::Done);
    // No alarm has this id, so the answer must be NotOpen. The same answer is expected further
    // down for an alarm that exists but has been cleared.
    EXPECT_EQ(archive->acknowledgeAlarm(*id + 100, QStringLiteral("cook"), QStringLiteral("x"),
                                        at(2, 31)),
              AlarmAcknowledgement::NotOpen);

    auto open = archive->alarms(true);
    ASSERT_TRUE(open);
    ASSERT_EQ(open->size(), 2u);
    const AlarmRow& row = open->at(1); // newest first
    EXPECT_EQ(row.id, *id);
    EXPECT_EQ(alarmStateKey(row), QStringLiteral("acknowledged"));
    EXPECT_EQ(row.acknowledgedBy, QStringLiteral("cook"));
    EXPECT_EQ(row.note, QStringLiteral("door shut"));
    EXPECT_EQ(row.raisedAt, coldRoomAlarm().raisedAt);
    EXPECT_EQ(row.lastNotified, at(2, 16));
    // An alarm raised without a value must come back without one, not as a reading of 0.
    EXPECT_FALSE(open->at(0).value);

    ASSERT_TRUE(archive->clearAlarm(*id, at(3, 10)));
    EXPECT_FALSE(archive->clearAlarm(*id, at(3, 11))) << "a cleared alarm stays cleared";
    EXPECT_EQ(
        archive->acknowledgeAlarm(*id, QStringLiteral("cook"), QStringLiteral("again"), at(3, 12)),
        AlarmAcknowledgement::NotOpen);
    // Acknowledging left both alarms in the open list, while clearing takes one out. The
    // unfiltered list still holds the cleared alarm at index 1.
    ASSERT_EQ(archive->alarms(true)->size(), 1u);
    const AlarmRow cleared = archive->alarms(false)->at(1);
    EXPECT_EQ(alarmStateKey(cleared), QStringLiteral("cleared"));
    EXPECT_EQ(alarmRowJson(cleared).value(QStringLiteral("cleared_at")).toString(),
              QStringLiteral("2027-01-04T03:10:00+01:00"));

    // raised x2, the failed delivery, acknowledged, cleared.
    const auto entries = archive->auditEntries();
    ASSERT_TRUE(entries);
    QStringList changes;
    for (const AuditEntry& entry : *entries) {
        EXPECT_EQ(entry.kind, audit::kAlarm);
        changes << entry.details.value(QStringLiteral("change")).toString();
    }
    // The refused acknowledgements and the second clear add nothing. The sent e-mail adds a
    // notification row but no entry, which is why two notifications stand against one "not
    // delivered".
    EXPECT_EQ(changes,
              (QStringList{"raised", "raised", "not delivered", "acknowledged", "cleared"}));
    EXPECT_EQ(scalar(*archive, QStringLiteral("SELECT COUNT(*) FROM notifications")), 2);
    const VerifyReport report = archive->verify();
    EXPECT_TRUE(report.ok) << report.firstProblem.toStdString();
}

TEST_P(ArchiveAlarms, VerifyFindsAlarmRowsChangedByHand) {
    const AlarmTampering cases[] = {
        {"a note rewritten", "UPDATE alarms SET note = 'nothing happened' WHERE id = 1",
         "alarm 1's note differs from its audit entries: [\"nothing happened\"] instead of "
         "[\"door shut\"]"},
        {"an alarm cleared by hand",
         "UPDATE alarms SET cleared_at = '2027-01-04T02:20:00+01:00' "
         "WHERE id = 1",
         "alarm 1's cleared_at differs from its audit entries"},
        {"an alarm removed", "DELETE FROM alarms WHERE id = 1",
         "alarm 1 (Cold room 3) of the audit entries is missing"},
        {"an alarm added",
         "INSERT INTO alarms (recorder, channel, level, kind, raised_at) VALUES ('X', 0, '', "
         "'silent', '2027-01-04T02:00:00+01:00')",
         "alarm 2 has no audit entry"},
    };
    for (const AlarmTampering& c : cases) {
        SCOPED_TRACE(c.name);
        // A new backend makes the alarm raised here number 1, the id the statements and expected
        // texts are written with, and keeps one case's damage out of the next.
        backend = std::make_unique<ArchiveBackend>(GetParam());
        ASSERT_TRUE(backend->ready());
        auto archive = openMigrated();
        const auto id = archive->raiseAlarm(coldRoomAlarm());
        ASSERT_TRUE(id);
        // The acknowledgement stores the note "door shut", which the first case overwrites and its
        // expected text quotes as the audited value.
        ASSERT_EQ(archive->acknowledgeAlarm(*id, QStringLiteral("cook"),
                                            QStringLiteral("door shut"), at(2, 30)),
                  AlarmAcknowledgement::Done);
        execByHand(*archive, QString::fromUtf8(c.statement));
        const VerifyReport report = archive->verify();
        EXPECT_FALSE(report.ok);
        EXPECT_THAT(problemTexts(report).toStdString(), HasSubstr(c.expectedProblem));
    }
}

KORVALO_ON_EVERY_ARCHIVE_BACKEND(ArchiveAlarms);

} // namespace
} // namespace korvalo::testing
