/*
 * Resolves the archive's data folder, its default database path inside that folder, and its
 * configuration file, creating nothing on disk.
 */
#include "core/archive/ArchiveLocations.h"

#include "core/shell/ConfigLocations.h"

#include <QDir>

namespace korvalo {

namespace {

QString environmentFolder(const char* name, const QString& fallbackUnderHome) {
    QString value = qEnvironmentVariable(name);
    // A relative value is ignored like an unset one, so the folder never depends on the current
    // directory.
    if (!value.isEmpty() && QDir::isAbsolutePath(value))
        return value;
    return QDir::home().filePath(fallbackUnderHome);
}

} // namespace

QString archiveDataFolder() {
    return QDir(environmentFolder("XDG_DATA_HOME", QStringLiteral(".local/share")))
        .filePath(QStringLiteral("korvalo"));
}

QString defaultArchivePath() {
    return QDir(archiveDataFolder()).filePath(QStringLiteral("korvalo-archive.sqlite"));
}

QString archiveConfigFile() {
    return findConfigFile(QStringLiteral("archive.conf"));
}

} // namespace korvalo
