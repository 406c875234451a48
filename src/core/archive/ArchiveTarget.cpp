/*
 * Turns a user's choice, the environment and archive.conf into one ArchiveTarget, or into an error
 * text. chooseArchiveTarget decides where to look: a path becomes a SQLite target directly, while
 * a section name goes through archiveTargetFromConf, which checks the section key by key and stops
 * at the first bad one. An explicit choice that fails is an error and does not fall back to the
 * next source. A bad recording_chunk_minutes is the exception among the keys: it leaves a warning
 * in the target and the reading goes on.
 */
#include "core/archive/ArchiveTarget.h"

#include "core/archive/ArchiveLocations.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace korvalo {

namespace {

// Decides by spelling alone, without a look at the disk: "data/lab" and "Lab.SQLITE" are paths,
// "lab" is a section name. A section whose name holds a slash can therefore not be chosen by name.
bool looksLikePath(const QString& choice) {
    return choice.contains(QLatin1Char('/')) ||
           choice.endsWith(QStringLiteral(".sqlite"), Qt::CaseInsensitive);
}

ArchiveTargetChoice failure(const QString& text) {
    return {std::nullopt, text};
}

// A yes/no key of a section: absent is the default; anything but true or false is refused.
std::optional<bool> flag(const QSettings& settings, const QString& key, bool byDefault) {
    // A key that is present but empty is not absent: it falls through to the refusal, as "yes" or
    // "1" do. " TRUE " is accepted, since the value is trimmed and lowered first.
    if (!settings.contains(key))
        return byDefault;
    const QString value = settings.value(key).toString().trimmed().toLower();
    if (value == QLatin1String("true"))
        return true;
    if (value == QLatin1String("false"))
        return false;
    return std::nullopt;
}

ArchiveTarget sqliteAt(const QString& path) {
    ArchiveTarget target;
    target.driver = ArchiveDriver::Sqlite;
    // A relative path is taken from the working directory here, unlike path= in archive.conf, and
    // made absolute at once so that a later change of directory cannot move the archive.
    target.path = QFileInfo(path).absoluteFilePath();
    return target;
}

} // namespace

QString ArchiveTarget::describe() const {
    if (driver == ArchiveDriver::Sqlite)
        return path;
    // User "op", no host, port 5433 and database "lab" give "op@localhost:5433/lab"; without user
    // and port it is "localhost/lab". The empty host is only shown as localhost, the field stays
    // empty.
    QString text = user.isEmpty() ? QString() : user + QLatin1Char('@');
    text += host.isEmpty() ? QStringLiteral("localhost") : host;
    if (port > 0)
        text += QLatin1Char(':') + QString::number(port);
    return text + QLatin1Char('/') + database;
}

namespace {

// recording_chunk_minutes= of the section settings is in.
void readRecordingChunks(const QSettings& settings, const QString& confFile, const QString& section,
                         ArchiveTarget& target) {
    const QString key = QStringLiteral("recording_chunk_minutes");
    if (!settings.contains(key))
        return;
    const QString text = settings.value(key).toString().trimmed();
    bool ok = false;
    const int minutes = text.toInt(&ok);
    // toInt clears ok for an empty text, for "10m" and for a number too large for an int; 0 and
    // 1441 parse but fall outside the range. The target still holds the default then, as nothing
    // has been assigned.
    if (!ok || minutes < 1 || minutes > kRecordingChunkMinutesMax) {
        target.recordingChunkWarning =
            QStringLiteral("%1 [%2]: recording_chunk_minutes=%3 is not a number of minutes from "
                           "1 to %4; %5 is used")
                .arg(confFile, section, text)
                .arg(kRecordingChunkMinutesMax)
                .arg(kRecordingChunkMinutesDefault);
        return;
    }
    target.recordingChunkMinutes = minutes;
}

} // namespace

ArchiveTargetChoice archiveTargetFromConf(const QString& confFile, const QString& section) {
    if (confFile.isEmpty())
        return failure(
            QStringLiteral("no archive.conf was found for the archive '%1'").arg(section));
    QSettings settings(confFile, QSettings::IniFormat);
    if (settings.status() != QSettings::NoError)
        return failure(QStringLiteral("%1 cannot be read").arg(confFile));
    // Without this check a mistyped section would read as one with no keys, and the defaults would
    // quietly pick the SQLite archive.
    if (!settings.childGroups().contains(section))
        return failure(QStringLiteral("%1 has no section [%2]").arg(confFile, section));
    settings.beginGroup(section);
    if (settings.contains(QStringLiteral("password")))
        return failure(QStringLiteral("%1 [%2]: password= is not accepted; put the password in "
                                      "~/.pgpass or PGPASSWORD")
                           .arg(confFile, section));
    const QString driver = settings.value(QStringLiteral("driver"), QStringLiteral("sqlite"))
                               .toString()
                               .trimmed()
                               .toLower();
    ArchiveTarget target;
    target.name = section;
    // Read before the driver is looked at, so the setting and its warning apply to both drivers.
    readRecordingChunks(settings, confFile, section, target);
    const std::optional<bool> stamp = flag(settings, QStringLiteral("stamp_outputs"), false);
    if (!stamp)
        return failure(QStringLiteral("%1 [%2]: stamp_outputs=%3 is neither true nor false")
                           .arg(confFile, section,
                                settings.value(QStringLiteral("stamp_outputs")).toString()));
    target.stampOutputs = *stamp;
    const std::optional<bool> reason = flag(settings, QStringLiteral("require_reason"), false);
    if (!reason)
        return failure(QStringLiteral("%1 [%2]: require_reason=%3 is neither true nor false")
                           .arg(confFile, section,
                                settings.value(QStringLiteral("require_reason")).toString()));
    target.requireReason = *reason;
    if (driver == QLatin1String("sqlite")) {
        const QString path = settings.value(QStringLiteral("path")).toString().trimmed();
        if (path.isEmpty()) {
            target.path = defaultArchivePath();
        } else {
            // A relative path is read from the folder of the file that names it.
            target.path = QFileInfo(QFileInfo(confFile).dir(), path).absoluteFilePath();
        }
    } else if (driver == QLatin1String("postgresql")) {
        target.driver = ArchiveDriver::Postgresql;
        target.host = settings.value(QStringLiteral("host")).toString().trimmed();
        bool portOk = true;
        const QString port = settings.value(QStringLiteral("port")).toString().trimmed();
        // An empty port leaves portOk true and gives 0, the same as port=0. "54x" fails the parse
        // and 70000 the range.
        target.port = port.isEmpty() ? 0 : port.toInt(&portOk);
        if (!portOk || target.port < 0 || target.port > 65535)
            return failure(QStringLiteral("%1 [%2]: port=%3 is not a port number")
                               .arg(confFile, section, port));
        target.database = settings.value(QStringLiteral("database")).toString().trimmed();
        target.user = settings.value(QStringLiteral("user")).toString().trimmed();
        if (target.database.isEmpty())
            return failure(QStringLiteral("%1 [%2]: database= is missing").arg(confFile, section));
    } else {
        return failure(QStringLiteral("%1 [%2]: driver=%3 is neither sqlite nor postgresql")
                           .arg(confFile, section, driver));
    }
    return {target, {}};
}

// The order is the choice, KORVALO_ARCHIVE, the [archive] section, then the default file; a text
// of blanks counts as empty at each of the first two.
ArchiveTargetChoice chooseArchiveTarget(const QString& choice, const QString& confFile) {
    QString wanted = choice.trimmed();
    if (wanted.isEmpty())
        wanted = qEnvironmentVariable("KORVALO_ARCHIVE").trimmed();
    if (!wanted.isEmpty()) {
        if (looksLikePath(wanted))
            return {sqliteAt(wanted), {}};
        return archiveTargetFromConf(confFile, wanted);
    }
    if (!confFile.isEmpty()) {
        QSettings settings(confFile, QSettings::IniFormat);
        // Only a missing [archive] section leads on to the default file. One that is there but
        // faulty returns its error, so a site's archive is not silently replaced by a local one.
        if (settings.childGroups().contains(QStringLiteral("archive")))
            return archiveTargetFromConf(confFile, QStringLiteral("archive"));
    }
    return {sqliteAt(defaultArchivePath()), {}};
}

ArchiveTargetChoice chooseArchiveTarget(const QString& choice) {
    return chooseArchiveTarget(choice, archiveConfigFile());
}

} // namespace korvalo
