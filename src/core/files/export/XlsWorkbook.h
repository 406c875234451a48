#pragma once

#include "core/archive/OutputStamp.h"
#include "core/files/AtomicFileWriter.h"
#include "core/files/export/ExportProgress.h"
#include "core/state/UserTypes.h"

#include <QByteArray>
#include <QString>

namespace korvalo {

// The workbook: a BIFF8 workbook stream in a compound file, as spreadsheets have long read it.
// Sheet "Summary" (first and active) holds the report lines and the table with value columns
// in "0.00_ "; sheet "Data" holds number, date, time and values. A stamp's lines are two rows
// after the table of each sheet. Progress 1 at the start, 2 after the columns, 3 after the
// headers, then 4 .. 100 over the rows.
QByteArray buildXlsWorkbook(const UserRecord& data, const ExportProgress& progress = {},
                            const OutputStamp& stamp = {});
FileWriteResult writeXlsWorkbook(const UserRecord& data, const QString& path,
                                 const ExportProgress& progress = {},
                                 const OutputStamp& stamp = {});

// The column widths, in 256ths of the width of a character.
inline constexpr int kCharacterWidth = 256;

} // namespace korvalo
