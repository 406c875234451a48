/*
 * Works out which folders hold configuration and which one takes the files the program writes.
 * Searching walks an ordered folder list and stops at the first usable file, while the data folder
 * depends on whether the program runs installed. The XDG variables are read again at each call, so
 * nothing but the two folders and the installed flag is kept in the object. A folder is proved
 * writable by creating a file in it before it is chosen, with the documents folder as the
 * fallback.
 */
#include "core/shell/ConfigLocations.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>

#include <utility>

namespace korvalo {

namespace {

const QString kProgramSubfolder = QStringLiteral("korvalo");

// An XDG variable's absolute path, or the fallback below the home folder when it is unset,
// empty or relative.
QString xdgHome(const char* variable, const char* homeRelativeDefault) {
    const QString value = qEnvironmentVariable(variable);
    if (!value.isEmpty() && QDir::isAbsolutePath(value))
        return QDir::cleanPath(value);
    return QDir(QDir::homePath()).filePath(QString::fromLatin1(homeRelativeDefault));
}

QStringList xdgConfigDirs() {
    QStringList dirs;
    const QStringList listed =
        qEnvironmentVariable("XDG_CONFIG_DIRS").split(QLatin1Char(':'), Qt::SkipEmptyParts);
    // Relative entries are dropped one by one and the rest keep their order: "/a:etc:/b" gives /a
    // and /b. The default below applies also when every entry was dropped.
    for (const QString& dir : listed) {
        if (QDir::isAbsolutePath(dir))
            dirs << QDir::cleanPath(dir);
    }
    if (dirs.isEmpty())
        dirs << QStringLiteral("/etc/xdg");
    return dirs;
}

bool canCreateFilesIn(const QString& folder) {
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return false;
    // Creating a real file also catches cases that permission bits don't show, such as a read-only
    // mount. The probe is removed when it goes out of scope.
    QTemporaryFile probe(QDir(folder).filePath(QStringLiteral(".korvalo-probe-XXXXXX")));
    return probe.open();
}

QString documentsFolder() {
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    QString folder = QDir(documents.isEmpty() ? QDir::homePath() : documents)
                         .filePath(QStringLiteral("Korvalo"));
    QDir().mkpath(folder);
    return folder;
}

// The build writes its program folder into this file's definitions; a program that runs from
// anywhere else runs installed.
bool runsFromBuildFolder(const QString& executableFolder) {
#ifdef KORVALO_BUILD_PROGRAM_DIR
    // Canonical paths make the comparison hold across symbolic links. canonicalFilePath is empty
    // for a path that does not exist, so without the isEmpty test two missing folders would
    // compare equal.
    const QString built = QFileInfo(QStringLiteral(KORVALO_BUILD_PROGRAM_DIR)).canonicalFilePath();
    return !built.isEmpty() && QFileInfo(executableFolder).canonicalFilePath() == built;
#else
    // Without the build folder's path the program counts as running from it, so forProgram sets
    // installed to false.
    Q_UNUSED(executableFolder);
    return true;
#endif
}

} // namespace

ConfigLocations::ConfigLocations(QString appFolder, QString executableFolder, bool installed)
    : m_appFolder(std::move(appFolder)), m_executableFolder(std::move(executableFolder)),
      m_installed(installed) {}

ConfigLocations ConfigLocations::forProgram(const QString& appFolder) {
    const QString executableFolder = QCoreApplication::applicationDirPath();
    return ConfigLocations(appFolder.isEmpty() ? executableFolder : appFolder, executableFolder,
                           !runsFromBuildFolder(executableFolder));
}

QString ConfigLocations::userConfigFolder() {
    return QDir(xdgHome("XDG_CONFIG_HOME", ".config")).filePath(kProgramSubfolder);
}

QStringList ConfigLocations::searchFolders() const {
    QStringList folders;
    if (!m_appFolder.isEmpty())
        folders << m_appFolder;
    folders << userConfigFolder();
    for (const QString& dir : xdgConfigDirs())
        folders << QDir(dir).filePath(kProgramSubfolder);
    // For an executable in /usr/bin this gives /usr/share/korvalo. The ".." is resolved in the
    // text alone, without following links.
    if (!m_executableFolder.isEmpty())
        folders << QDir::cleanPath(m_executableFolder + QStringLiteral("/../share/korvalo"));
    // The first occurrence stays, so a folder listed twice keeps its higher priority.
    folders.removeDuplicates();
    return folders;
}

QString ConfigLocations::find(const QString& fileName) const {
    for (const QString& folder : searchFolders()) {
        const QFileInfo candidate(QDir(folder).filePath(fileName));
        // A folder or an unreadable file of that name does not end the search; the next folder is
        // tried.
        if (candidate.isFile() && candidate.isReadable())
            return candidate.filePath();
    }
    return {};
}

QString ConfigLocations::dataFolder() const {
    if (!m_installed)
        return canCreateFilesIn(m_appFolder) ? m_appFolder : documentsFolder();
    QString folder = QDir(xdgHome("XDG_DATA_HOME", ".local/share")).filePath(kProgramSubfolder);
    // The folder must be made first, because canCreateFilesIn rejects one that does not exist.
    if (QDir().mkpath(folder) && canCreateFilesIn(folder))
        return folder;
    return documentsFolder();
}

QString ConfigLocations::manualIndex() const {
    // The path starts from m_appFolder, not from the executable's folder, so a folder handed in by
    // a caller also moves the manual.
    const QFileInfo index(
        QDir::cleanPath(QDir(m_appFolder).filePath(QStringLiteral(KORVALO_MANUAL_FROM_BIN)) +
                        QStringLiteral("/index.html")));
    return index.isFile() ? index.filePath() : QString();
}

} // namespace korvalo
