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

// For an entry that stands alone: it begins and ends its own write. Code that has a write open
// calls appendAuditInTransaction instead, so that its change and the entry are committed together.
bool Archive::appendAudit(const QString& kind, const QJsonObject& details) {
    if (!ensureWritable() || !beginWrite("audit entry"))
        return false;
    if (!appendAuditInTransaction(kind, details)) {
        rollback();
        return false;
    }
    return commit();
}

// Needs a write already begun and neither commits nor rolls back; on false the caller has to roll
// back. Reading the last hash and inserting the entry that links to it belong in one transaction,
// or another writer's entry could come between them and break the chain.
bool Archive::appendAuditInTransaction(const QString& kind, const QJsonObject& details) {
    const QString host = archiveHostName();
    const QString user = archiveUserName();
    // Made once, so the text that is stored is the very text that is hashed; verifyAuditChain
    // hashes the stored text and does not build it again from JSON.
    const QString detailsText = auditDetailsText(details);
    if (serverWritesAudit()) {
        // The server stamps its own time, login role and our address and chains the entry.
        QSqlQuery call(database());
        call.prepare(QStringLiteral("SELECT append_audit_entry(?, ?, ?, ?)"));
        for (const QString& value : {host, user, kind, detailsText})
            call.addBindValue(text(value));
        if (!call.exec())
            return fail(QStringLiteral("the audit entry cannot be written"), call);
        return true;
    }
    QSqlQuery last(database());
    if (!last.exec(QStringLiteral("SELECT hash FROM audit_log ORDER BY id DESC LIMIT 1")))
        return fail(QStringLiteral("the audit log cannot be read"), last);
    // An empty log has no hash to link to and leaves this null; text() keeps it from being bound
    // as NULL.
    const QString previous = last.next() ? last.value(0).toString() : QString();
    last.finish();

    // Read once, because the column and the hash must hold the same time.
    const QString time = archiveUtcNow();
    QSqlQuery insert(database());
    insert.prepare(QStringLiteral("INSERT INTO audit_log (at_utc, host, os_user, kind, details, "
                                  "previous_hash, hash) VALUES (?, ?, ?, ?, ?, ?, ?)"));
    // The values follow the column list of the INSERT. The entry's own hash comes last and covers
    // the six values before it, the previous hash included, which is what ties each entry to all
    // earlier ones.
    for (const QString& value : {time, host, user, kind, detailsText, previous,
                                 auditEntryHash(previous, time, host, user, kind, detailsText)})
        insert.addBindValue(text(value));
    if (!insert.exec())
        return fail(QStringLiteral("the audit entry cannot be written"), insert);
    return true;
}

// The entry with lastEntryId is itself checked; entries after it are left out.
void Archive::verifyAuditChainUpTo(VerifyReport& report, qint64 lastEntryId) {
    verifyAuditChain(report, lastEntryId);
}

// Starts at the first entry even when an end is given, since each link is checked against the
// entry before it. An unreadable log is reported and ends the walk.
void Archive::verifyAuditChain(VerifyReport& report, std::optional<qint64> lastEntryId) {
    QSqlQuery query(database());
    query.setForwardOnly(true);
    query.prepare(QStringLiteral("SELECT id, at_utc, host, os_user, kind, details, "
                                 "previous_hash, hash, server_user, client_address "
                                 "FROM audit_log%1 ORDER BY id")
                      .arg(lastEntryId ? QStringLiteral(" WHERE id <= ?") : QString()));
    if (lastEntryId)
        query.addBindValue(*lastEntryId);
    if (!query.exec()) {
        problem(report,
                QStringLiteral("the audit log cannot be read: ") + query.lastError().text());
        return;
    }
    // Each entry is checked on its own: its link, its hash, its time against the one before.
    // A broken link does not hide what is wrong further on.
    QString previousHash;
    // Times are compared as texts, which orders them correctly as long as they share one
    // fixed-width UTC form. Equal times are accepted.
    QString previousTime;
    // 0 means no entry written by the server has been met yet.
    qint64 firstByServer = 0;
    while (query.next()) {
        ++report.auditEntriesChecked;
        const QString name = QStringLiteral("audit entry %1").arg(query.value(0).toLongLong());
        const QString time = query.value(1).toString();
        const QString linked = query.value(6).toString();
        // The local INSERT leaves server_user unset, so a value there marks an entry the server
        // wrote. It also selects the hash function, because the server's hash covers the login
        // role and client address too.
        const bool byServer = !query.value(8).isNull();
        // If entry 5 is deleted, entry 6 still links to the hash of 5 while previousHash holds
        // that of 4, so the problem is reported at 6.
        if (linked != previousHash)
            problem(report, name + QStringLiteral(": the entry before it was changed or removed"));
        const QString hash =
            byServer
                ? auditServerEntryHash(linked, time, query.value(8).toString(),
                                       query.value(9).toString(), query.value(2).toString(),
                                       query.value(3).toString(), query.value(4).toString(),
                                       query.value(5).toString())
                : auditEntryHash(linked, time, query.value(2).toString(), query.value(3).toString(),
                                 query.value(4).toString(), query.value(5).toString());
        if (hash != query.value(7).toString())
            problem(report, name + QStringLiteral(": its content does not match its hash"));
        if (time < previousTime)
            problem(report, name + QStringLiteral(": its time %1 is earlier than the entry "
                                                  "before it (%2)")
                                       .arg(time, previousTime));
        // Once the server writes the log, an entry it did not write came in past it.
        if (firstByServer > 0 && !byServer)
            problem(report, name + QStringLiteral(": it was not written by the archive server, "
                                                  "which has written the log since entry %1")
                                       .arg(firstByServer));
        // Set after the check above and only once. With entries 1 to 40 written locally, 41 by the
        // server and 42 locally, only 42 is reported, as written past the server since entry 41.
        if (firstByServer == 0 && byServer)
            firstByServer = query.value(0).toLongLong();
        // The stored hash is carried on, not the one just computed: if only the details of entry 5
        // were changed, 5 is reported and 6 still links correctly.
        previousHash = query.value(7).toString();
        previousTime = time;
    }
}

} // namespace korvalo
