// The monitor's alarms and their delivery attempts: rows of `alarms` and `notifications`,
// each alarm change chained into the audit log with the whole row, and the check that the
// table still says what its entries say.
#include "core/archive/Archive.h"

#include "core/archive/ArchiveLogging.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>
#include <QSqlError>
#include <QSqlQuery>

#include <map>
#include <set>

namespace korvalo {

namespace {

// Stores alarms and delivery attempts, reads alarms back and checks them against the audit log.
// raiseAlarm, acknowledgeAlarm and clearAlarm each begin a write, change one row and hand over to
// writeAlarmChange, which reads the row back, chains it and commits, so that the row and its entry
// are kept or dropped together. Reads of whole alarm rows share this column list and rowOf.
// alarmRowJson makes both the entry's content and the object verifyAlarms compares with it, so
// changing its fields or the form of its times makes existing entries differ from their rows.
const QString kColumns = QStringLiteral(
    "a.id, a.recorder, a.channel, a.level, a.kind, a.value, a.raised_at, a.acknowledged_at, "
    "a.acknowledged_by, a.note, a.cleared_at, "
    "(SELECT MAX(n.time) FROM notifications n WHERE n.alarm = a.id)");

// Reads by position, so the numbers here must follow the order of kColumns; a column put in the
// middle there shifts every number after it. Position 11 is the subquery, which is NULL for an
// alarm without delivery attempts and so gives an invalid lastNotified.
AlarmRow rowOf(const QSqlQuery& query) {
    AlarmRow row;
    row.id = query.value(0).toLongLong();
    row.recorder = query.value(1).toString();
    row.channel = query.value(2).toInt();
    row.level = query.value(3).toString();
    row.kind = query.value(4).toString();
    if (!query.value(5).isNull())
        row.value = query.value(5).toDouble();
    row.raisedAt = alarmTimeFromText(query.value(6).toString());
    row.acknowledgedAt = alarmTimeFromText(query.value(7).toString());
    if (!query.value(8).isNull())
        row.acknowledgedBy = query.value(8).toString();
    if (!query.value(9).isNull())
        row.note = query.value(9).toString();
    row.clearedAt = alarmTimeFromText(query.value(10).toString());
    row.lastNotified = alarmTimeFromText(query.value(11).toString());
    return row;
}

// An absent time becomes null and not the empty text an invalid QDateTime would print.
QJsonValue timeJson(const QDateTime& time) {
    return time.isValid() ? QJsonValue(alarmTimeText(time)) : QJsonValue(QJsonValue::Null);
}

} // namespace

// The state is derived from the two times and has no column of its own. Cleared is tested first:
// an alarm acknowledged at 02:20 and cleared at 03:00 is "cleared", though acknowledged() still
// holds.
QString alarmStateKey(const AlarmRow& row) {
    if (!row.open())
        return QStringLiteral("cleared");
    return row.acknowledged() ? QStringLiteral("acknowledged") : QStringLiteral("open");
}

// A QDateTime in local time prints without its offset under Qt::ISODate; converting it to its own
// fixed offset keeps the clock time and adds the "+01:00". Milliseconds are dropped. A stored text
// that is read and written again keeps its offset whatever the machine's time zone is by then,
// which the comparison in verifyAlarms relies on.
QString alarmTimeText(const QDateTime& time) {
    return time.toOffsetFromUtc(time.offsetFromUtc()).toString(Qt::ISODate);
}

// A NULL column arrives here as an empty text. A text that does not parse also gives an invalid
// time, so callers see it as absent: an unreadable cleared_at makes the row count as open.
QDateTime alarmTimeFromText(const QString& text) {
    if (text.isEmpty())
        return {};
    return QDateTime::fromString(text, Qt::ISODate);
}

// lastNotified has to stay out: a later delivery attempt changes it without a new entry holding
// the row, and verifyAlarms would then report a difference. The login and note are null until the
// alarm is acknowledged, whatever their columns hold.
QJsonObject alarmRowJson(const AlarmRow& row) {
    return {
        {QStringLiteral("id"), row.id},
        {QStringLiteral("recorder"), row.recorder},
        {QStringLiteral("channel"), row.channel},
        {QStringLiteral("level"), row.level},
        {QStringLiteral("kind"), row.kind},
        {QStringLiteral("state"), alarmStateKey(row)},
        {QStringLiteral("raised_at"), timeJson(row.raisedAt)},
        {QStringLiteral("value"), row.value ? QJsonValue(*row.value) : QJsonValue()},
        {QStringLiteral("acknowledged_at"), timeJson(row.acknowledgedAt)},
        {QStringLiteral("acknowledged_by"),
         row.acknowledged() ? QJsonValue(row.acknowledgedBy) : QJsonValue()},
        {QStringLiteral("note"), row.acknowledged() ? QJsonValue(row.note) : QJsonValue()},
        {QStringLiteral("cleared_at"), timeJson(row.clearedAt)},
    };
}

// Inside a write this sees the change just made, which writeAlarmChange depends on. A failed query
// and an unknown id both give nullopt and differ only in the message passed to fail().
std::optional<AlarmRow> Archive::alarmRow(qint64 id) {
    QSqlQuery query(database());
    query.prepare(QStringLiteral("SELECT %1 FROM alarms a WHERE a.id = ?").arg(kColumns));
    query.addBindValue(id);
    if (!query.exec()) {
        fail(QStringLiteral("the alarm cannot be read"), query);
        return std::nullopt;
    }
    if (!query.next()) {
        fail(QStringLiteral("no alarm %1").arg(id));
        return std::nullopt;
    }
    return rowOf(query);
}

// Needs a write already begun and the row already changed; it ends that write by commit or
// rollback, so callers must not do so again. The row is read back rather than taken from the
// caller, so the entry holds what the table holds, for example times cut to whole seconds. Only
// `change` enters the audit log; `what` is for the debug line.
bool Archive::writeAlarmChange(const char* what, const QString& change, qint64 id) {
    const std::optional<AlarmRow> row = alarmRow(id);
    if (!row ||
        !appendAuditInTransaction(audit::kAlarm, {{QStringLiteral("change"), change},
                                                  {QStringLiteral("alarm"), alarmRowJson(*row)}})) {
        rollback();
        return false;
    }
    if (!commit())
        return false;
    qCDebug(archiveLog, "alarm %lld %s", static_cast<long long>(id), what);
    return true;
}

// Takes only the recorder, channel, level, kind, value and raisedAt from the row; an id,
// acknowledgement or clearing time set in it is ignored. The new id is returned only once the
// alarm and its entry are committed.
std::optional<qint64> Archive::raiseAlarm(const AlarmRow& row) {
    if (!ensureWritable() || !beginWrite("alarm"))
        return std::nullopt;
    QSqlQuery insert(database());
    const bool sqlite = m_target.driver == ArchiveDriver::Sqlite;
    insert.prepare(QStringLiteral("INSERT INTO alarms (recorder, channel, level, kind, value, "
                                  "raised_at) VALUES (?, ?, ?, ?, ?, ?)%1")
                       .arg(sqlite ? QString() : QStringLiteral(" RETURNING id")));
    // A null QString would be bound as NULL, so it is replaced by a text that is not null; the
    // level below is handled alike.
    insert.addBindValue(row.recorder.isNull() ? QStringLiteral("") : row.recorder);
    insert.addBindValue(row.channel);
    insert.addBindValue(row.level.isNull() ? QStringLiteral("") : row.level);
    insert.addBindValue(row.kind);
    // A null QVariant that still carries the Double type stores NULL for an alarm without a value,
    // which rowOf reads back as an empty optional.
    insert.addBindValue(row.value ? QVariant(*row.value) : QVariant(QMetaType(QMetaType::Double)));
    insert.addBindValue(alarmTimeText(row.raisedAt));
    if (!insert.exec()) {
        fail(QStringLiteral("the alarm cannot be written"), insert);
        rollback();
        return std::nullopt;
    }
    // SQLite reports the new id through lastInsertId(); for the other driver the INSERT ends in
    // RETURNING id and the id is the first column of its result row.
    const qint64 id = sqlite ? insert.lastInsertId().toLongLong()
                             : (insert.next() ? insert.value(0).toLongLong() : 0);
    // Ends the statement and discards its result, so the id has to be read before this.
    insert.finish();
    if (!writeAlarmChange("raised", QStringLiteral("raised"), id))
        return std::nullopt;
    return id;
}

// Acknowledging an open alarm again is allowed: the new time, login and note replace the old ones
// and a further entry is chained, while the earlier entry keeps the earlier values.
AlarmAcknowledgement Archive::acknowledgeAlarm(qint64 id, const QString& login, const QString& note,
                                               const QDateTime& at) {
    if (!ensureWritable() || !beginWrite("alarm"))
        return AlarmAcknowledgement::Failed;
    QSqlQuery update(database());
    // The test for a cleared alarm is part of the UPDATE, so there is no gap between checking and
    // changing in which the alarm could be cleared.
    update.prepare(QStringLiteral("UPDATE alarms SET acknowledged_at = ?, acknowledged_by = ?, "
                                  "note = ? WHERE id = ? AND cleared_at IS NULL"));
    update.addBindValue(alarmTimeText(at));
    update.addBindValue(login.isNull() ? QStringLiteral("") : login);
    update.addBindValue(note.isNull() ? QStringLiteral("") : note);
    update.addBindValue(id);
    if (!update.exec()) {
        fail(QStringLiteral("the acknowledgement cannot be written"), update);
        rollback();
        return AlarmAcknowledgement::Failed;
    }
    // No row matched: the alarm is cleared or the id is unknown. This is an answer and not an
    // error, so fail() is not called, but the write that was begun still has to be ended.
    if (update.numRowsAffected() < 1) {
        rollback();
        return AlarmAcknowledgement::NotOpen;
    }
    return writeAlarmChange("acknowledged", QStringLiteral("acknowledged"), id)
               ? AlarmAcknowledgement::Done
               : AlarmAcknowledgement::Failed;
}

// Leaves the acknowledgement columns alone, so the "cleared" entry still shows who acknowledged
// the alarm. A second call matches no row, and the first clearing time stays.
bool Archive::clearAlarm(qint64 id, const QDateTime& at) {
    if (!ensureWritable() || !beginWrite("alarm"))
        return false;
    QSqlQuery update(database());
    update.prepare(
        QStringLiteral("UPDATE alarms SET cleared_at = ? WHERE id = ? AND cleared_at IS NULL"));
    update.addBindValue(alarmTimeText(at));
    update.addBindValue(id);
    if (!update.exec()) {
        fail(QStringLiteral("the alarm cannot be cleared"), update);
        rollback();
        return false;
    }
    if (update.numRowsAffected() < 1) {
        rollback();
        // Unlike in acknowledgeAlarm, an alarm that is unknown or already cleared counts as an
        // error here.
        return fail(QStringLiteral("no open alarm %1").arg(id));
    }
    return writeAlarmChange("cleared", QStringLiteral("cleared"), id);
}

// Newest id first. An empty vector means there are no such alarms; nullopt means the query failed.
std::optional<std::vector<AlarmRow>> Archive::alarms(bool openOnly) {
    QSqlQuery query(database());
    query.setForwardOnly(true);
    if (!query.exec(QStringLiteral("SELECT %1 FROM alarms a%2 ORDER BY a.id DESC")
                        .arg(kColumns, openOnly ? QStringLiteral(" WHERE a.cleared_at IS NULL")
                                                : QString()))) {
        fail(QStringLiteral("the alarms cannot be read"), query);
        return std::nullopt;
    }
    std::vector<AlarmRow> rows;
    while (query.next())
        rows.push_back(rowOf(query));
    return rows;
}

// The row and, for a failed attempt, its entry share one write. That entry names the alarm by a
// plain "id" and has no "alarm" object, which is how verifyAlarms tells it from an entry that
// holds a row.
bool Archive::recordNotification(const NotificationRow& row) {
    if (!ensureWritable() || !beginWrite("notification"))
        return false;
    QSqlQuery insert(database());
    insert.prepare(QStringLiteral("INSERT INTO notifications (alarm, channel, target, time, "
                                  "outcome) VALUES (?, ?, ?, ?, ?)"));
    insert.addBindValue(row.alarm);
    // The list follows the placeholders after the alarm id; reordering one without the other
    // stores texts in the wrong columns.
    for (const QString& text : {row.channel, row.target, alarmTimeText(row.time), row.outcome})
        insert.addBindValue(text.isNull() ? QStringLiteral("") : text);
    if (!insert.exec()) {
        fail(QStringLiteral("the delivery attempt cannot be written"), insert);
        rollback();
        return false;
    }
    insert.finish();
    // A failed attempt is chained too, so that nobody can later claim it was sent.
    if (row.outcome != QStringLiteral("sent") &&
        !appendAuditInTransaction(audit::kAlarm,
                                  {{QStringLiteral("change"), QStringLiteral("not delivered")},
                                   {QStringLiteral("id"), row.alarm},
                                   {QStringLiteral("channel"), row.channel},
                                   {QStringLiteral("target"), row.target},
                                   {QStringLiteral("time"), alarmTimeText(row.time)},
                                   {QStringLiteral("outcome"), row.outcome}})) {
        rollback();
        return false;
    }
    // For a sent attempt the row is all that is written; no audit entry is made.
    return commit();
}

// Collects the rows the entries hold, compares each table row with its own, then looks for entries
// whose alarm is gone. Only an alarm's newest entry is compared. A query that cannot run is
// reported as damage and ends the check.
void Archive::verifyAlarms(VerifyReport& report) {
    // The newest row each alarm's entries hold.
    std::map<qint64, QJsonObject> entered;
    {
        QSqlQuery query(database());
        query.setForwardOnly(true);
        // The order matters, as later entries overwrite earlier ones in the map: after "raised",
        // "acknowledged" and "cleared" for alarm 7, entered[7] holds the cleared row.
        query.prepare(QStringLiteral("SELECT details FROM audit_log WHERE kind = ? ORDER BY id"));
        query.addBindValue(audit::kAlarm);
        if (!query.exec()) {
            problem(report,
                    QStringLiteral("the audit log cannot be read: ") + query.lastError().text(),
                    VerifyProblemKind::Damaged);
            return;
        }
        while (query.next()) {
            const QJsonObject details =
                QJsonDocument::fromJson(query.value(0).toString().toUtf8()).object();
            // Details that are not valid JSON, or that have no "alarm" object, give an empty
            // object here and are passed over.
            const QJsonObject row = details.value(QStringLiteral("alarm")).toObject();
            if (!row.isEmpty())
                entered[row.value(QStringLiteral("id")).toInteger()] = row;
        }
    }
    QSqlQuery query(database());
    query.setForwardOnly(true);
    if (!query.exec(QStringLiteral("SELECT %1 FROM alarms a ORDER BY a.id").arg(kColumns))) {
        problem(report, QStringLiteral("the alarms cannot be read: ") + query.lastError().text(),
                VerifyProblemKind::Damaged);
        return;
    }
    std::set<qint64> seen;
    while (query.next()) {
        const AlarmRow row = rowOf(query);
        seen.insert(row.id);
        const auto found = entered.find(row.id);
        if (found == entered.end()) {
            problem(report, QStringLiteral("alarm %1 has no audit entry").arg(row.id));
            continue;
        }
        const QJsonObject stored = alarmRowJson(row);
        for (auto field = stored.begin(); field != stored.end(); ++field) {
            // A key the entry lacks gives an undefined value, which is unequal even to null, so a
            // field added to alarmRowJson is reported for every alarm whose newest entry is older
            // than the field.
            const QJsonValue expected = found->second.value(field.key());
            // QJsonDocument holds only arrays and objects, hence the one-element array around each
            // value. If cleared_at is emptied in the row of a cleared alarm that was never
            // acknowledged, two problems appear: state with ["open"] instead of ["cleared"], and
            // cleared_at with [null] instead of the entered time.
            if (field.value() != expected)
                problem(report, QStringLiteral("alarm %1's %2 differs from its audit entries: %3 "
                                               "instead of %4")
                                    .arg(row.id)
                                    .arg(field.key(),
                                         QString::fromUtf8(QJsonDocument(QJsonArray{field.value()})
                                                               .toJson(QJsonDocument::Compact)),
                                         QString::fromUtf8(QJsonDocument(QJsonArray{expected})
                                                               .toJson(QJsonDocument::Compact))));
        }
    }
    // What the entries know and the table no longer has was deleted from the table; the recorder's
    // name comes from the entry, since no row is left to give it.
    for (const auto& [id, row] : entered)
        if (seen.count(id) == 0)
            problem(report, QStringLiteral("alarm %1 (%2) of the audit entries is missing")
                                .arg(id)
                                .arg(row.value(QStringLiteral("recorder")).toString()));
}

} // namespace korvalo
