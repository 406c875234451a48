#pragma once

// The audit log as the audit view lists it: a one-line summary per entry, its details as
// fields, the filters by kind, recorder and date, and the CSV of the listed entries.

#include "core/archive/AuditChain.h"

#include <QByteArray>
#include <QDate>
#include <QString>

#include <utility>
#include <vector>

namespace korvalo {

// The recorder an entry is about (its "recorder" or "title", an import's in its series row),
// empty when none.
QString auditRecorder(const AuditEntry& entry);

// The entry's details on one line, the telling keys first ("recorder", "file", ...), every
// other key after them in name order; a nested object's keys count as the entry's, while
// lists and digests are left to the fields.
QString auditSummary(const AuditEntry& entry);

// Label and value of each field of the entry, for a form: who, where and when, every detail,
// and the chain's hashes.
std::vector<std::pair<QString, QString>> auditFields(const AuditEntry& entry);

struct AuditFilter {
    QString kind;     // empty: every kind
    QString recorder; // empty: every recorder
    QDate from;       // the UTC dates, both ends included; invalid: open
    QDate to;
};

bool auditMatches(const AuditEntry& entry, const AuditFilter& filter);

// One row per entry under the header time, user, host, kind, recorder, summary, details,
// hash: UTF-8 with a byte-order mark, CR LF rows, the details as their stored JSON.
QByteArray auditCsv(const std::vector<const AuditEntry*>& entries);

} // namespace korvalo
