/*
 * Turns signatures and excursion notes into the JSON details of audit entries and back, and checks
 * signatures against the data they name. Writers and readers share key names, so a key changed on
 * one side must change on the other. An entry's id, hash and time are not in its details and come
 * from the entry itself. The check has the signed data read from the archive and hashed again,
 * then compares that with the digest in the entry.
 */
#include "core/archive/Signature.h"

#include <QFileInfo>
#include <QJsonArray>

namespace korvalo {

namespace {

// A missing key, or a value that is not a string, reads as an empty string.
QString text(const QJsonObject& details, const char* key) {
    return details.value(QLatin1String(key)).toString();
}

void addProblem(VerifyReport& report, const QString& problemText) {
    // ok must be tested before it is cleared: firstProblem is set only while the report is still
    // good, so a problem found by an earlier check stays first.
    if (report.ok)
        report.firstProblem = problemText;
    report.ok = false;
    report.problems.push_back({VerifyProblemKind::Changed, problemText});
}

} // namespace

const QStringList& signatureMeanings() {
    static const QStringList meanings = {QStringLiteral("Reviewed"), QStringLiteral("Approved"),
                                         QStringLiteral("Released"), QStringLiteral("Rejected")};
    return meanings;
}

QJsonObject signatureDetails(const Signature& signature) {
    QJsonObject details;
    // The signed data's keys lie flat beside the signature's own, so "sha256" is the data's
    // digest, the one signaturesOf searches by, while the profile's goes under "profile_sha256".
    addSignedData(details, signature.data);
    details.insert(QStringLiteral("profile"), signature.profile);
    details.insert(QStringLiteral("profile_sha256"), signature.profileSha256);
    details.insert(QStringLiteral("verdict"), signature.verdict);
    details.insert(QStringLiteral("meaning"), signature.meaning);
    details.insert(QStringLiteral("comment"), signature.comment);
    details.insert(QStringLiteral("login"), signature.login);
    details.insert(QStringLiteral("full_name"), signature.fullName);
    return details;
}

// The reverse of signatureDetails, with the entry's id, hash and time added.
Signature signatureFromEntry(const AuditEntry& entry) {
    const QJsonObject& details = entry.details;
    Signature signature;
    signature.entryId = entry.id;
    signature.entryHash = entry.hash;
    signature.time = entry.time;
    signature.data = signedDataFromDetails(details);
    signature.profile = text(details, "profile");
    signature.profileSha256 = text(details, "profile_sha256");
    signature.verdict = text(details, "verdict");
    signature.meaning = text(details, "meaning");
    signature.comment = text(details, "comment");
    signature.login = text(details, "login");
    signature.fullName = text(details, "full_name");
    return signature;
}

QString signerText(const Signature& signature) {
    // One arg call fills all three markers in a single pass, so a percent sign in a name is left
    // as it is.
    return QStringLiteral("%1 by %2 (%3)")
        .arg(signature.meaning, signature.fullName, signature.login);
}

QString signatureTimeText(const QString& entryTime) {
    // "yyyy-MM-ddTHH:mm:ss.zzzZ": the date, the time to the second, and the zone said.
    if (entryTime.size() < 19)
        return entryTime;
    // "2027-01-03T11:37:54.120Z" becomes "2027-01-03 11:37:54 UTC": ten characters of date, the T
    // at index 10 skipped, eight characters of time, and the milliseconds and Z cut off. The check
    // above needs 19 characters because the seconds end there.
    return entryTime.left(10) + QLatin1Char(' ') + entryTime.mid(11, 8) + QStringLiteral(" UTC");
}

QString signatureLine(const Signature& signature) {
    QString line =
        signerText(signature) + QStringLiteral(" on ") + signatureTimeText(signature.time);
    if (!signature.comment.isEmpty())
        line += QStringLiteral(": ") + signature.comment;
    return line;
}

QJsonObject refusedSignatureDetails(const QString& login, const QString& meaning,
                                    const SignedData& data) {
    // The data is named by its digest alone; the source, series and range are not kept for a
    // refused attempt.
    return {{QStringLiteral("login"), login},
            {QStringLiteral("meaning"), meaning},
            {QStringLiteral("sha256"), data.sha256}};
}

QJsonObject noteDetails(const ExcursionNote& note) {
    return {{QStringLiteral("sha256"), note.dataSha256},
            {QStringLiteral("channel"), note.channel},
            {QStringLiteral("start"), note.start},
            {QStringLiteral("text"), note.text},
            {QStringLiteral("login"), note.login}};
}

ExcursionNote noteFromEntry(const AuditEntry& entry) {
    ExcursionNote note;
    note.entryId = entry.id;
    note.time = entry.time;
    note.dataSha256 = text(entry.details, "sha256");
    // A missing or non-numeric channel reads as 0, which is outside the positions 1 to 4.
    note.channel = entry.details.value(QStringLiteral("channel")).toInt();
    note.start = text(entry.details, "start");
    note.text = text(entry.details, "text");
    note.login = text(entry.details, "login");
    return note;
}

// Nothing is sorted here: the result keeps the order of entries, so the caller must pass them
// oldest first to get signatures oldest first. notesOf works the same way.
std::vector<Signature> signaturesOf(const std::vector<AuditEntry>& entries, const QString& sha256) {
    std::vector<Signature> found;
    for (const AuditEntry& entry : entries)
        if (entry.kind == audit::kSignature && text(entry.details, "sha256") == sha256)
            found.push_back(signatureFromEntry(entry));
    return found;
}

std::vector<ExcursionNote> notesOf(const std::vector<AuditEntry>& entries, const QString& sha256) {
    std::vector<ExcursionNote> found;
    for (const AuditEntry& entry : entries)
        if (entry.kind == audit::kNote && text(entry.details, "sha256") == sha256)
            found.push_back(noteFromEntry(entry));
    return found;
}

std::vector<AuditEntry> readAuditEntries(const ArchiveTarget& target) {
    if (target.driver == ArchiveDriver::Sqlite && !QFileInfo::exists(target.path))
        return {};
    Archive archive(target);
    // An archive that opens but is not in the Ready state also gives an empty list.
    if (!archive.open(ArchiveAccess::ReadOnly) || archive.state() != ArchiveState::Ready)
        return {};
    return archive.auditEntries().value_or(std::vector<AuditEntry>{});
}

QString signedDataProblem(Archive& archive, const AuditEntry& signatureEntry) {
    const Signature signature = signatureFromEntry(signatureEntry);
    QString error;
    // The digest comes back empty when the data cannot be read; error then holds the reason, which
    // is appended to the message below.
    const QString now = currentSha256(archive, signature.data, error);
    if (now == signature.data.sha256)
        return {};
    // The signer's text is filled in last, so a percent marker inside a name is not taken for a
    // place to fill.
    QString text = QStringLiteral("signature %1 (%2) names data that no longer matches")
                       .arg(signatureEntry.id)
                       .arg(signerText(signature));
    if (!error.isEmpty())
        text += QStringLiteral(": ") + error;
    return text;
}

// Goes through every signature instead of stopping at the first bad one, so the report names each.
// The signed data is read and hashed anew per signature, which takes time on a large archive.
void verifySignatures(Archive& archive, VerifyReport& report) {
    const std::optional<std::vector<AuditEntry>> entries = archive.auditEntries();
    if (!entries)
        return; // the chain's own check reports an unreadable log
    for (const AuditEntry& entry : *entries) {
        if (entry.kind != audit::kSignature)
            continue;
        if (const QString problemText = signedDataProblem(archive, entry); !problemText.isEmpty())
            addProblem(report, problemText);
    }
}

} // namespace korvalo
