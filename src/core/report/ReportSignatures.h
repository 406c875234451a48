#pragma once

// The electronic signatures and the excursions' notes a release report prints: the audit
// entries that name the report's data by its SHA-256, and the signatures' entry ids and hashes
// in its XMP packet, so that the paper names the entries that can be checked.

#include "core/archive/AuditChain.h"
#include "core/report/ReleaseReport.h"

#include <QByteArray>

#include <vector>

namespace korvalo::report {

// Puts the signatures and notes of the report's data into its content and metadata.
void addSignedRecords(ReleaseReport& report, const std::vector<AuditEntry>& entries);

// The signature and note entries of the data with this SHA-256, as JSON (for a helper program
// that has no archive), and back.
QByteArray signedEntriesJson(const std::vector<AuditEntry>& entries, const QString& dataSha256);
std::vector<AuditEntry> signedEntriesFromJson(const QByteArray& json);

} // namespace korvalo::report
