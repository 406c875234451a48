#pragma once

#include "core/archive/OutputStamp.h"
#include "core/files/AtomicFileWriter.h"
#include "core/files/export/ExportProgress.h"
#include "core/state/UserTypes.h"

#include <QByteArray>
#include <QString>

namespace korvalo {

// The samples as a CSV table for spreadsheets: a header row, one row per sample with the date,
// the time and the values ("." decimals, full float precision); UTF-8 with a byte-order mark,
// CR LF rows; a stamp's lines are the last two rows, one cell each. Progress 1 at the start,
// then 2 .. 100 over the rows.
QByteArray buildCsvTable(const UserRecord& data, const ExportProgress& progress = {},
                         const OutputStamp& stamp = {});
FileWriteResult writeCsvTable(const UserRecord& data, const QString& path,
                              const ExportProgress& progress = {}, const OutputStamp& stamp = {});

// One text cell: a leading = + - @ tab or CR gets a ' so no spreadsheet runs it as a formula;
// quoted when it holds a comma, a quote or a line break.
QString csvTextCell(const QString& text);
// One number cell: the shortest text that reads back as the same float.
QString csvNumberCell(float value);

} // namespace korvalo
