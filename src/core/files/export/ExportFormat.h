#pragma once

#include "core/archive/OutputStamp.h"
#include "core/files/AtomicFileWriter.h"
#include "core/files/export/ExportProgress.h"
#include "core/state/UserTypes.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace korvalo {

// The forms "Save As" writes, in the order of its file dialog's filter entries (1-based).
enum class ExportFormat { TextReport = 1, Document = 2, Workbook = 3, Csv = 4 };

// ".txt", ".doc", ".xls", ".csv".
QString exportExtension(ExportFormat format);
// The name filters of the file dialog, one per form in entry order.
QStringList exportFilters();
std::optional<ExportFormat> exportFormatForFilterIndex(int filterIndex);
// The form a path's extension names (case-insensitive), if any.
std::optional<ExportFormat> exportFormatForPath(const QString& path);

// The bytes of the dataset in a form; with data.Fahrenheit on, the temperature channels in °F.
// A stamp (archived data) closes the output.
QByteArray encodeExport(ExportFormat format, const UserRecord& data,
                        const ExportProgress& progress = {}, const OutputStamp& stamp = {});

// Writes encodeExport's bytes to path, all or nothing; a target that is not a regular file is
// refused before the export is made.
FileWriteResult exportDataset(ExportFormat format, const UserRecord& data, const QString& path,
                              const ExportProgress& progress = {}, const OutputStamp& stamp = {});

} // namespace korvalo
