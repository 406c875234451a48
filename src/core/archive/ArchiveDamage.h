#pragma once

// Damage as opposed to tampering: what the database engine itself finds wrong with the
// archive, before any of its content is compared.

#include "core/archive/ArchiveTarget.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QStringList>

namespace korvalo {

// SQLite: the engine's quick_check of the whole file. PostgreSQL: every row of every table of
// the archive's schema read on the server. One text per problem, empty when none is found.
QStringList archiveDamage(const QSqlDatabase& db, ArchiveDriver driver);

// SQLite's "database disk image is malformed" and "file is not a database", PostgreSQL's
// data or index corrupted.
bool isDamageError(const QSqlError& error);

} // namespace korvalo
