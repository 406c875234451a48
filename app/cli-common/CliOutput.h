#pragma once

// Where the commands that write a file put it: the file named on the command line, or standard
// output for "-". Shared by korvalo-cli and its korvalo-print helper.

#include "core/files/AtomicFileWriter.h"

#include <QByteArray>
#include <QString>

namespace korvalo::cli {

// "-" as an output: the data goes to standard output, every message to standard error.
bool isStandardOutput(const QString& output);

// How messages and audit entries name an output: the path, or "standard output" for "-".
QString outputName(const QString& output);

// The check every writing command makes before any work: false, with "korvalo-cli COMMAND:
// PATH: not a regular file" on standard error, when output names something a writer must not
// replace (a FIFO, a device node, a directory). "-" and a path where nothing is yet pass.
bool outputTargetAllowed(const char* command, const QString& output);

// The whole of bytes to standard output for "-", else to the file, all or nothing
// (writeFileAtomically). Standard output cannot be taken back: a failed write there may have
// left a part.
FileWriteResult writeOutput(const QString& output, const QByteArray& bytes);

} // namespace korvalo::cli
