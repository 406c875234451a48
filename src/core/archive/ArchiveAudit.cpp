// The audit log: appending an entry to the chain, and walking the chain link by link.
#include "core/archive/Archive.h"

#include <QSqlError>
#include <QSqlQuery>

namespace korvalo {

namespace {

// A null QString binds as SQL NULL; every text column of the archive holds a text.
QString text(const QString& value) {
    return value.isNull() ? QStringLiteral("") : value;
}

} // namespace

bool Archive::appendAudit(const QString& kind, const QJsonObject& details) {
    if (!ensureWritable() || !beginWrite())
        return false;
    if (!appendAuditInTransaction(kind, details)) {
        rollback();
        return false;
    }
    return commit();
}

bool Archive::appendAuditInTransaction(const QString& kind, const QJsonObject& details) {
    QSqlQuery last(database());
    if (!last.exec(QStringLiteral("SELECT hash FROM audit_log ORDER BY id DESC LIMIT 1")))
        return fail(QStringLiteral("the audit log cannot be read"), last);
    const QString previous = last.next() ? last.value(0).toString() : QString();
    last.finish();

    const QString time = archiveUtcNow();
    const QString host = archiveHostName();
    const QString user = archiveUserName();
    const QString detailsText = auditDetailsText(details);
    QSqlQuery insert(database());
    insert.prepare(QStringLiteral("INSERT INTO audit_log (at_utc, host, os_user, kind, details, "
                                  "previous_hash, hash) VALUES (?, ?, ?, ?, ?, ?, ?)"));
    for (const QString& value : {time, host, user, kind, detailsText, previous,
                                 auditEntryHash(previous, time, host, user, kind, detailsText)})
        insert.addBindValue(text(value));
    if (!insert.exec())
        return fail(QStringLiteral("the audit entry cannot be written"), insert);
    return true;
}

void Archive::verifyAuditChain(VerifyReport& report) {
    QSqlQuery query(database());
    query.setForwardOnly(true);
    if (!query.exec(QStringLiteral("SELECT id, at_utc, host, os_user, kind, details, "
                                   "previous_hash, hash FROM audit_log ORDER BY id"))) {
        problem(report,
                QStringLiteral("the audit log cannot be read: ") + query.lastError().text());
        return;
    }
    QString previous;
    while (query.next()) {
        ++report.auditEntriesChecked;
        const QString name = QStringLiteral("audit entry %1").arg(query.value(0).toLongLong());
        if (query.value(6).toString() != previous) {
            problem(report, name + QStringLiteral(": the entry before it was changed or removed"));
            return;
        }
        const QString hash = auditEntryHash(previous, query.value(1).toString(),
                                            query.value(2).toString(), query.value(3).toString(),
                                            query.value(4).toString(), query.value(5).toString());
        if (hash != query.value(7).toString()) {
            problem(report, name + QStringLiteral(": its content does not match its hash"));
            return;
        }
        previous = hash;
    }
}

} // namespace korvalo
