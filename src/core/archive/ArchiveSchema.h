#pragma once

// The archive's tables, one version number for the whole schema, and the steps that bring an
// older archive up to date. SQLite and PostgreSQL share every statement but a few type names.

#include "core/archive/ArchiveTarget.h"

#include <QStringList>

#include <vector>

namespace korvalo {

// The schema this program reads and writes.
inline constexpr int kArchiveSchemaVersion = 7;
// From this version on each import entry holds its series' whole row; migrating an older
// archive appends one "migrated" entry with the rows it held.
inline constexpr int kFirstSchemaWithWholeEntries = 4;

// The statements of step n (0-based) bring a schema of version n to version n + 1; the last
// statement of each step records the new version.
std::vector<QStringList> archiveMigrationSteps(ArchiveDriver driver);

// The statement that starts a writing transaction and keeps every other writer out until it
// ends, so that two PCs never append to the audit chain at once.
QStringList archiveWriteLockStatements(ArchiveDriver driver);

// The first schema version whose PostgreSQL audit entries the server writes itself.
inline constexpr int kServerWrittenAuditVersion = 5;

} // namespace korvalo
