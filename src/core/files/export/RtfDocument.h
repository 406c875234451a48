#pragma once

#include "core/archive/OutputStamp.h"
#include "core/files/AtomicFileWriter.h"
#include "core/files/export/ExportProgress.h"
#include "core/state/UserTypes.h"

#include <QByteArray>
#include <QString>

namespace korvalo {

// The document: the report's lines as RTF paragraphs, which word processors open as a document
// whatever the file's extension; a stamp's lines are the two final paragraphs. Progress 1 at
// the start, then 2 .. 100 over the rows.
QByteArray buildRtfDocument(const UserRecord& data, const ExportProgress& progress = {},
                            const OutputStamp& stamp = {});
FileWriteResult writeRtfDocument(const UserRecord& data, const QString& path,
                                 const ExportProgress& progress = {},
                                 const OutputStamp& stamp = {});

// One text as RTF: control characters escaped, Windows-1252 characters beyond ASCII as their
// byte, everything else as \uN with '?' for readers without Unicode.
QByteArray rtfText(const QString& text);

} // namespace korvalo
