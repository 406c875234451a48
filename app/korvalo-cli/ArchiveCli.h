#pragma once

// What the archive subcommands share: choosing and opening the database, reading the time
// options, finding a recorder by its title.

#include "CliCommand.h"

#include "core/archive/Archive.h"

#include <memory>
#include <optional>
#include <vector>

namespace korvalo::cli::archive {

// What an action does with the archive: reading opens a SQLite file read-only; verify also
// takes a damaged one (to report it); migrate takes one that needs migration.
enum class ArchiveUse { Write, Read, Verify, Migrate };

// --archive PATH|NAME, the option openArchive reads, as every command that takes it declares it.
QCommandLineOption archiveLocationOption();

// Opens the archive that --archive, KORVALO_ARCHIVE or archive.conf names. Null (with the
// message printed and exitCode set) when it cannot be used.
std::unique_ptr<Archive> openArchive(const QCommandLineParser& parser, ArchiveUse use,
                                     int& exitCode);

// "YYYY-MM-DD[ HH:MM:SS]" as a full time text; a date alone is the day's first second, or its
// last with endOfDay. Empty for an empty text; nullopt when the text does not fit.
std::optional<QString> archiveTimeOption(const QString& text, bool endOfDay);

// The one recorder with this title (and type, when given). On none or several it prints
// them, sets exitCode (1 for none, 2 for several) and returns nullopt.
std::optional<RecorderRow> findRecorder(Archive& archive, const QString& title, const QString& type,
                                        int& exitCode);

// --anchor LINE and --anchors FILE of verify.
void declareAnchorOptions(QCommandLineParser& parser);
// The anchors those options give, in order; nullopt (the usage error printed, naming the line,
// and exitCode set to 2) when one is not an anchor line or a file cannot be read.
std::optional<std::vector<ArchiveAnchor>> readAnchorOptions(const QCommandLineParser& parser,
                                                            int& exitCode);
// export's usage and output checks, made before the archive is opened: kExitOk, or the exit
// status after the message (a usage error, or an output that is not a regular file).
int checkExportOutput(const QCommandLineParser& parser);

// The actions of korvalo-cli archive.
int runImport(Archive& archive, const QStringList& files);
int runList(Archive& archive, const QCommandLineParser& parser);
int runExport(Archive& archive, const QCommandLineParser& parser);
int runVerify(Archive& archive, const std::vector<ArchiveAnchor>& anchors = {});
// Prints the chain head as one anchor line.
int runAnchor(Archive& archive);
int runAudit(Archive& archive, const QCommandLineParser& parser);
int runMigrate(Archive& archive);

} // namespace korvalo::cli::archive
