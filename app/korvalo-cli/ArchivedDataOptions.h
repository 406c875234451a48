#pragma once

// What sign and note share: the data they name (FILE.vrd, --series ID, or --recorder TITLE
// [--type NAME] --from T --to T), which must be archived, the archive, and the alarm profile.

#include "AnalyzeProfile.h"
#include "CliCommand.h"

#include "core/archive/Archive.h"
#include "core/archive/SignedData.h"

#include <memory>
#include <optional>

namespace korvalo::cli {

void declareArchivedDataOptions(QCommandLineParser& parser);

// Checks that exactly one form names the data; the usage error's status, or kExitOk.
int checkArchivedDataForm(const char* command, const QCommandLineParser& parser);

// The archive --archive names, opened to write; null with the message printed.
std::unique_ptr<Archive> openArchiveToWrite(const char* command, const QCommandLineParser& parser,
                                            int& exitCode);

// The data, read out of the archive; a file not archived yet is imported first and that is
// said on standard output. Nothing (the message printed, exitCode set) when it cannot be had.
std::optional<ArchivedDataset> readArchivedData(const char* command,
                                                const QCommandLineParser& parser, Archive& archive,
                                                int& exitCode);

// --profile NAME from --profiles FILE or profiles.conf, else the profile bound to the
// recorder, else Custom without limits.
ProfileChoice chooseDataProfile(const QCommandLineParser& parser, const DatasetView& dataset);

// "korvalo-cli COMMAND: text" on standard error.
void commandError(const char* command, const QString& text);

} // namespace korvalo::cli
