/*
 * Picks out of a list of audit entries those that name one data set by its SHA-256, and puts them
 * into a report or into JSON. A process with the entries at hand fills the report directly. One
 * without them gets the filtered JSON, turns it back into entries and fills its report from those
 * in the same way.
 */
#include "core/report/ReportSignatures.h"

#include "core/archive/Signature.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace korvalo::report {

// The report's dataSha256 must be set before the call, since both selections depend on it.
// Signatures and notes are assigned and the metadata list is cleared first, so a second call
// replaces the records instead of doubling them.
void addSignedRecords(ReleaseReport& report, const std::vector<AuditEntry>& entries) {
    const QString& sha = report.content.metadata.dataSha256;
    report.content.signatures = signaturesOf(entries, sha);
    report.content.notes = notesOf(entries, sha);
    report.content.metadata.signatures.clear();
    for (const Signature& signature : report.content.signatures)
        report.content.metadata.signatures.push_back({signature.entryId, signature.entryHash});
}

QByteArray signedEntriesJson(const std::vector<AuditEntry>& entries, const QString& dataSha256) {
    QJsonArray list;
    for (const AuditEntry& entry : entries) {
        if ((entry.kind != audit::kSignature && entry.kind != audit::kNote) ||
            entry.details.value(QStringLiteral("sha256")).toString() != dataSha256)
            continue;
        // signedEntriesFromJson reads these same five keys, so a key renamed here must be renamed
        // there too.
        list.append(QJsonObject{{QStringLiteral("id"), entry.id},
                                {QStringLiteral("time"), entry.time},
                                {QStringLiteral("kind"), entry.kind},
                                {QStringLiteral("hash"), entry.hash},
                                {QStringLiteral("details"), entry.details}});
    }
    return QJsonDocument(list).toJson(QJsonDocument::Compact);
}

std::vector<AuditEntry> signedEntriesFromJson(const QByteArray& json) {
    std::vector<AuditEntry> entries;
    // Text that does not parse gives an empty array and so an empty result, without an error.
    for (const auto& value : QJsonDocument::fromJson(json).array()) {
        const QJsonObject object = value.toObject();
        AuditEntry entry;
        // toInteger keeps a 64-bit id exact, where reading it as a double would round ids above
        // 2^53.
        entry.id = object.value(QStringLiteral("id")).toInteger();
        entry.time = object.value(QStringLiteral("time")).toString();
        entry.kind = object.value(QStringLiteral("kind")).toString();
        entry.hash = object.value(QStringLiteral("hash")).toString();
        entry.details = object.value(QStringLiteral("details")).toObject();
        entries.push_back(std::move(entry));
    }
    return entries;
}

} // namespace korvalo::report
