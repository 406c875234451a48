#pragma once

// The archive's entries for what the window and the command line both do: an export or a
// printout, settings written to a recorder. A download's are in core/link/DownloadArchive.h.

#include "core/archive/ArchiveSeries.h"

#include <QJsonObject>
#include <QList>
#include <QPair>
#include <QString>

namespace korvalo {

// The audit details of an export or a printout of the dataset.
QJsonObject outputAuditDetails(const DatasetView& dataset, const QString& file,
                               const QString& form);

// A recorder's settings as the real-time window shows them: (caption, value) in the window's
// order.
using RecorderSettingsText = QList<QPair<QString, QString>>;

// The audit details of settings written to a recorder: each field with the value read from the
// recorder before and the value written, {"fields": {caption: {"old", "new"}}}, and which
// recorder on which port.
QJsonObject propertiesAuditDetails(const RecorderSettingsText& before,
                                   const RecorderSettingsText& written, const QString& port,
                                   const QString& title, const QString& typeName);

} // namespace korvalo
