/*
 * Maps between an export form, its extension and its place in the file dialog, and produces the
 * form's bytes. exportDataset is the way to a file: it checks the path and target, calls
 * encodeExport and hands the finished bytes to the atomic writer. encodeExport prepares the record
 * and stamp once, so the four builders receive the same values and closing lines.
 */
#include "core/files/export/ExportFormat.h"

#include "core/analysis/Fahrenheit.h"
#include "core/calibration/Calibration.h"

#include "core/files/export/CsvTable.h"
#include "core/files/export/RtfDocument.h"
#include "core/files/export/TextReport.h"
#include "core/files/export/XlsWorkbook.h"
#include "core/state/User.h"

#include <array>

namespace korvalo {

namespace {

// The order matters: a dialog's filter index minus one picks the entry here, and exportFilters
// lists the filters in the same order.
constexpr std::array kFormats{ExportFormat::TextReport, ExportFormat::Document,
                              ExportFormat::Workbook, ExportFormat::Csv};

} // namespace

QString exportExtension(ExportFormat format) {
    switch (format) {
    case ExportFormat::TextReport:
        return QStringLiteral(".txt");
    case ExportFormat::Document:
        return QStringLiteral(".doc");
    case ExportFormat::Workbook:
        return QStringLiteral(".xls");
    case ExportFormat::Csv:
        return QStringLiteral(".csv");
    }
    return QString();
}

QStringList exportFilters() {
    QStringList filters;
    for (const ExportFormat format : kFormats)
        filters.append(QLatin1Char('*') + exportExtension(format));
    return filters;
}

std::optional<ExportFormat> exportFormatForFilterIndex(int filterIndex) {
    // Index 4 reads kFormats[3], Csv; 0 and 5 fall outside and give nothing.
    if (filterIndex < 1 || filterIndex > static_cast<int>(kFormats.size()))
        return std::nullopt;
    return kFormats[static_cast<size_t>(filterIndex - 1)];
}

std::optional<ExportFormat> exportFormatForPath(const QString& path) {
    // The dot is part of the match and the path must end there, so data.XLS is a workbook while
    // data.xlsx matches nothing.
    for (const ExportFormat format : kFormats)
        if (path.endsWith(exportExtension(format), Qt::CaseInsensitive))
            return format;
    return std::nullopt;
}

QByteArray encodeExport(ExportFormat format, const UserRecord& data, const ExportProgress& progress,
                        const OutputStamp& stamp) {
    // An export shows the dataset as the views do: with °F on, the temperature channels'
    // values, statistics and units in °F, from a copy (the record itself keeps °C).
    const analysis::DisplayRecord shown(data);
    // out is a reference obtained from shown, so shown has to live until the builder returns.
    const UserRecord& out = shown.get();
    // Calibrated values say so, on the line before the stamp's.
    OutputStamp closing = stamp;
    // Replaces whatever calibration text the caller's stamp carried; closing is a copy because
    // stamp is const.
    closing.calibration = calibrationNote(data.Calibration);
    switch (format) {
    case ExportFormat::TextReport:
        return buildTextReport(out, closing);
    case ExportFormat::Document:
        return buildRtfDocument(out, progress, closing);
    case ExportFormat::Workbook:
        return buildXlsWorkbook(out, progress, closing);
    case ExportFormat::Csv:
        return buildCsvTable(out, progress, closing);
    }
    return {};
}

FileWriteResult exportDataset(ExportFormat format, const UserRecord& data, const QString& path,
                              const ExportProgress& progress, const OutputStamp& stamp) {
    if (path.isEmpty())
        return {QStringLiteral("no file name")};
    if (FileWriteResult refused = checkReplaceableTarget(path); !refused)
        return refused;
    return writeFileAtomically(path, encodeExport(format, data, progress, stamp));
}

} // namespace korvalo
