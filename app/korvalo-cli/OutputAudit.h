#pragma once

// The audit entries of the commands that write a file for someone to read, an export or a
// printout, as the window writes them into the archive.

#include <QCommandLineParser>
#include <QJsonObject>
#include <QString>

namespace korvalo::cli {

// --no-archive: leave the archive alone.
void declareNoArchiveOption(QCommandLineParser& parser);

// Appends the entry to the archive that KORVALO_ARCHIVE or archive.conf names, unless
// --no-archive is set. An archive that cannot be written is reported on standard error; the
// file that was written stands and the command's exit status does not change.
void auditOutput(const QCommandLineParser& parser, const QString& kind, const QJsonObject& details);

} // namespace korvalo::cli
