/*
 * Turns a finished download into an archive series and an audit entry, and writes both. Building
 * is separate from writing, so a caller with its own way of writing can use downloadArchiveEntry
 * alone, while archiveDownload does both steps on an open archive.
 */
#include "core/link/DownloadArchive.h"

#include "core/archive/AuditChain.h"

namespace korvalo {

DownloadArchiveEntry downloadArchiveEntry(const DownloadedDataset& dataset,
                                          const DownloadPort& port) {
    const DataFileContent& content = dataset.content;
    DownloadArchiveEntry entry;
    entry.series = seriesFromDataset(viewOf(content), QStringLiteral("download"), port.port);
    entry.series.device = port.device;
    entry.auditKind = audit::kDownload;
    entry.auditDetails = {
        {QStringLiteral("port"), port.port},
        {QStringLiteral("device"), port.device},
        {QStringLiteral("recorder"), content.DataTitle},
        {QStringLiteral("type"), content.RecorderName},
        {QStringLiteral("segments"),
         QStringLiteral("%1 .. %2").arg(dataset.segmentFrom).arg(dataset.segmentTo)},
        {QStringLiteral("samples"), content.SampleCount}};
    return entry;
}

std::optional<ImportReport> archiveDownload(Archive& archive, const DownloadedDataset& dataset,
                                            const DownloadPort& port) {
    const DownloadArchiveEntry entry = downloadArchiveEntry(dataset, port);
    std::optional<ImportReport> report = archive.importSeries(entry.series);
    // The audit entry is attempted only after the series was imported, so a failed import gets no
    // download entry. An empty result can also mean that the import succeeded and only the audit
    // entry failed.
    if (!report || !archive.appendAudit(entry.auditKind, entry.auditDetails))
        return std::nullopt;
    return report;
}

} // namespace korvalo
