#pragma once

// What a finished download leaves in the archive, the same from the window (through its
// archive writer) and from korvalo-cli download (through an Archive of its own).

#include "core/archive/Archive.h"
#include "core/archive/ArchiveSeries.h"
#include "core/link/DownloadDataset.h"

#include <QJsonObject>
#include <QString>

#include <optional>

namespace korvalo {

// The port a download came through: as the user named it ("COM1", or the text of --port) and
// the device path it stood for.
struct DownloadPort {
    QString port;
    QString device;
};

// The series of a download and its "download" audit entry.
struct DownloadArchiveEntry {
    ArchiveSeries series;
    QString auditKind;
    QJsonObject auditDetails; // port, device, recorder, type, segments, samples
};

DownloadArchiveEntry downloadArchiveEntry(const DownloadedDataset& dataset,
                                          const DownloadPort& port);

// Writes a download into an open archive: its series (with the import entry), then its download
// entry. Empty when either failed (errorText() says why).
std::optional<ImportReport> archiveDownload(Archive& archive, const DownloadedDataset& dataset,
                                            const DownloadPort& port);

} // namespace korvalo
