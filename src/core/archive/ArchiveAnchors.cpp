// Anchors: the chain head as a line, the line read back, and the check of anchors against the
// audit log.
#include "core/archive/ArchiveAnchors.h"

#include "core/archive/Archive.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>

namespace korvalo {

namespace {

// Takes the newest audit entry as an anchor, writes it as a line, reads such a line back and
// checks anchors against the log. headAnchor supplies the id, hash and time, and parseAnchorLine
// accepts them only in the exact form in which verifyAnchors can compare them as text with the
// entry of that id. holdsRecords stands apart: it tells whether a series with a given records hash
// is stored.
AnchorParse refused(const QString& why) {
    return {std::nullopt, why};
}

} // namespace

QString anchorLine(const ArchiveAnchor& anchor) {
    return QStringLiteral("%1 %2 %3").arg(anchor.entryId).arg(anchor.hash, anchor.time);
}

AnchorParse parseAnchorLine(const QString& line) {
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    const QStringList fields = line.trimmed().split(blanks, Qt::SkipEmptyParts);
    if (fields.size() != 3)
        return refused(QStringLiteral("an anchor is \"ENTRY_ID SHA256 AT_UTC\" (three fields, "
                                      "not %1)")
                           .arg(fields.size()));
    bool idOk = false;
    const qint64 id = fields[0].toLongLong(&idOk);
    // Letters, a trailing character as in "12a" and a number too large for qint64 clear idOk; 0
    // and negative numbers parse and are caught by the range test.
    if (!idOk || id < 1)
        return refused(
            QStringLiteral("the entry id \"%1\" is not a positive number").arg(fields[0]));
    static const QRegularExpression hex(QStringLiteral("^[0-9a-fA-F]{64}$"));
    if (!hex.match(fields[1]).hasMatch())
        return refused(QStringLiteral("the SHA-256 \"%1\" is not 64 hex digits").arg(fields[1]));
    // The form is strict because verifyAnchors compares texts: the same moment written without
    // milliseconds or with "+00:00" would be a valid time and still never match.
    static const QRegularExpression timeForm(
        QStringLiteral("^\\d{4}-\\d{2}-\\d{2}T\\d{2}:\\d{2}:\\d{2}\\.\\d{3}Z$"));
    // The pattern checks only the shape; parsing then refuses dates that do not exist, such as
    // 2026-02-30.
    if (!timeForm.match(fields[2]).hasMatch() ||
        !QDateTime::fromString(fields[2], Qt::ISODateWithMs).isValid())
        return refused(
            QStringLiteral("the time \"%1\" is not yyyy-MM-ddTHH:mm:ss.zzzZ (UTC)").arg(fields[2]));
    // Upper-case hex is accepted but lowered here, since the later comparison is case-sensitive.
    return {ArchiveAnchor{id, fields[1].toLower(), fields[2]}, {}};
}

std::optional<ArchiveAnchor> Archive::headAnchor() {
    if (m_state != ArchiveState::Ready) {
        // An error already recorded is kept, as it may say why the archive is not open.
        if (m_error.isEmpty())
            fail(QStringLiteral("the archive is not open"));
        return std::nullopt;
    }
    QSqlQuery query(database());
    if (!query.exec(
            QStringLiteral("SELECT id, at_utc, hash FROM audit_log ORDER BY id DESC LIMIT 1"))) {
        fail(QStringLiteral("the audit log cannot be read"), query);
        return std::nullopt;
    }
    if (!query.next()) {
        fail(QStringLiteral("the audit log is empty: there is no entry to anchor"));
        return std::nullopt;
    }
    // The hash comes before the time in ArchiveAnchor but after it in the SELECT, hence position 2
    // before 1.
    return ArchiveAnchor{query.value(0).toLongLong(), query.value(2).toString(),
                         query.value(1).toString()};
}

// Each anchor yields at most one problem, and the time is looked at only when the hash agrees.
// Only the stored hash is compared; whether an entry's content still fits that hash is for
// verifyAuditChain to find. A failed lookup does not stop the anchors after it.
void Archive::verifyAnchors(VerifyReport& report, const std::vector<ArchiveAnchor>& anchors) {
    QSqlQuery query(database());
    query.prepare(QStringLiteral("SELECT at_utc, hash FROM audit_log WHERE id = ?"));
    for (const ArchiveAnchor& anchor : anchors) {
        ++report.anchorsChecked;
        const QString name = QStringLiteral("anchor of audit entry %1").arg(anchor.entryId);
        query.addBindValue(anchor.entryId);
        if (!query.exec()) {
            problem(report,
                    name + QStringLiteral(": the audit log cannot be read: ") +
                        query.lastError().text(),
                    VerifyProblemKind::Damaged);
            continue;
        }
        if (!query.next()) {
            problem(report, name + QStringLiteral(": the entry is missing (entries were deleted "
                                                  "or the chain was rewritten)"));
            continue;
        }
        const QString time = query.value(0).toString();
        const QString hash = query.value(1).toString();
        // Releases the result before the prepared query is bound and run again for the next
        // anchor; the time and hash are copied out first.
        query.finish();
        if (hash != anchor.hash)
            problem(
                report,
                name +
                    QStringLiteral(": the entry's hash is now %1, not %2").arg(hash, anchor.hash));
        else if (time != anchor.time)
            problem(
                report,
                name +
                    QStringLiteral(": the entry's time is now %1, not %2").arg(time, anchor.time));
    }
}

// nullopt means the question could not be answered and must not be read as "no"; false means no
// series has this hash.
std::optional<bool> Archive::holdsRecords(const QString& recordsSha256) {
    if (m_state != ArchiveState::Ready) {
        if (m_error.isEmpty())
            fail(QStringLiteral("the archive is not open"));
        return std::nullopt;
    }
    QSqlQuery query(database());
    query.prepare(QStringLiteral("SELECT 1 FROM series WHERE records_sha256 = ? LIMIT 1"));
    query.addBindValue(recordsSha256);
    if (!query.exec()) {
        fail(QStringLiteral("the series cannot be read"), query);
        return std::nullopt;
    }
    return query.next();
}

} // namespace korvalo
