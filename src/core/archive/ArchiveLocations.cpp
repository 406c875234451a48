#include "core/archive/ArchiveLocations.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace korvalo {

namespace {

QString environmentFolder(const char* name, const QString& fallbackUnderHome) {
    const QString value = qEnvironmentVariable(name);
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
    const QString name = QStringLiteral("archive.conf");
    QStringList folders;
    if (QCoreApplication::instance())
        folders << QCoreApplication::applicationDirPath();
    folders << QDir(environmentFolder("XDG_CONFIG_HOME", QStringLiteral(".config")))
                   .filePath(QStringLiteral("korvalo"));
    QString dirs = qEnvironmentVariable("XDG_CONFIG_DIRS");
    if (dirs.isEmpty())
        dirs = QStringLiteral("/etc/xdg");
    for (const QString& dir : dirs.split(QLatin1Char(':'), Qt::SkipEmptyParts))
        folders << QDir(dir).filePath(QStringLiteral("korvalo"));
    for (const QString& folder : folders) {
        const QString candidate = QDir(folder).filePath(name);
        if (QFileInfo(candidate).isFile())
            return candidate;
    }
    return {};
}

} // namespace korvalo
