#pragma once

// Which database the archive uses: the embedded SQLite file by default, or a site's
// PostgreSQL server named in archive.conf.

#include <QString>

#include <optional>

namespace korvalo {

enum class ArchiveDriver { Sqlite, Postgresql };

inline constexpr int kRecordingChunkMinutesDefault = 10;
inline constexpr int kRecordingChunkMinutesMax = 1440;

struct ArchiveTarget {
    ArchiveDriver driver = ArchiveDriver::Sqlite;
    QString path; // SQLite file
    QString host; // PostgreSQL: a host name, or a socket folder when it starts with '/'
    int port = 0; // 0: the client library's default
    QString database;
    QString user;
    QString name; // the archive.conf section it came from, empty for a plain path
    // stamp_outputs= of that section: printouts and exports of archived data end with the
    // data's SHA-256 and the archive's anchor.
    bool stampOutputs = false;
    // require_reason= of that section: Properties Set asks the operator why the recorder's
    // settings change, and its audit entry keeps the answer.
    bool requireReason = false;
    // recording_chunk_minutes= of that section, 1 .. 1440. A bad value leaves the default and
    // says why, with file, section and key: the archive is used all the same.
    int recordingChunkMinutes = kRecordingChunkMinutesDefault;
    QString recordingChunkWarning;

    // A short text for messages: the file, or user@host:port/database.
    QString describe() const;
};

struct ArchiveTargetChoice {
    std::optional<ArchiveTarget> target;
    QString error; // set when target is empty
};

// Reads one section of an archive.conf. A password= key is refused: passwords belong in
// ~/.pgpass or PGPASSWORD, not in a file that several PCs share.
ArchiveTargetChoice archiveTargetFromConf(const QString& confFile, const QString& section);

// The archive to use. choice is the --archive option (a .sqlite path or a section name of
// archive.conf); when empty, KORVALO_ARCHIVE is taken, then the [archive] section of
// archive.conf, then the default file in the data folder. confFile may be empty.
ArchiveTargetChoice chooseArchiveTarget(const QString& choice, const QString& confFile);

// The same with the configuration file found in the search path.
ArchiveTargetChoice chooseArchiveTarget(const QString& choice);

} // namespace korvalo
