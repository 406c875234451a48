#pragma once

// Electronic signatures and notes on excursions, each an audit entry in the archive's chain, so
// anyone can check them offline against the data they name.

#include "core/archive/Archive.h"
#include "core/archive/SignedData.h"

#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <vector>

namespace korvalo {

// What a signature means: "Reviewed", "Approved", "Released", "Rejected".
const QStringList& signatureMeanings();

struct Signature {
    qint64 entryId = 0; // the audit entry, once written
    QString entryHash;  // its hash
    QString time;       // its time (UTC)
    SignedData data;    // what was signed
    QString profile;    // the alarm profile's name ("Custom" for plain limits)
    QString profileSha256;
    QString verdict; // "Accepted", "Alarm", or empty when the profile sets no level
    QString meaning;
    QString comment;
    QString login;
    QString fullName;
};

QJsonObject signatureDetails(const Signature& signature);
Signature signatureFromEntry(const AuditEntry& entry);

// An entry's UTC time as a signature shows it: "2027-01-03 11:37:54 UTC".
QString signatureTimeText(const QString& entryTime);

// "Approved by Full Name (login)"
QString signerText(const Signature& signature);
// "Approved by Full Name (login) on TIME: comment" (no ": comment" without one), TIME the
// entry's in signatureTimeText form.
QString signatureLine(const Signature& signature);

// The details of a refused attempt: the login and what it would have signed.
QJsonObject refusedSignatureDetails(const QString& login, const QString& meaning,
                                    const SignedData& data);

struct ExcursionNote {
    qint64 entryId = 0;
    QString time;
    QString dataSha256;
    int channel = 0; // position 1 .. 4
    QString start;   // the excursion's first sample time
    QString text;
    QString login;
};

QJsonObject noteDetails(const ExcursionNote& note);
ExcursionNote noteFromEntry(const AuditEntry& entry);

// The signatures and notes of the data with this SHA-256, oldest first.
std::vector<Signature> signaturesOf(const std::vector<AuditEntry>& entries, const QString& sha256);
std::vector<ExcursionNote> notesOf(const std::vector<AuditEntry>& entries, const QString& sha256);

// The audit entries of the archive of target, read without creating or changing anything: a
// SQLite file that does not exist holds none; empty too when the archive cannot be read.
std::vector<AuditEntry> readAuditEntries(const ArchiveTarget& target);

// "signature N (Approved by Full Name (login)) names data that no longer matches" when the
// signature entry's data no longer hashes as signed; empty while it does.
QString signedDataProblem(Archive& archive, const AuditEntry& signatureEntry);

// Adds a "changed" problem for each signature whose data no longer hashes as signed.
void verifySignatures(Archive& archive, VerifyReport& report);

} // namespace korvalo
