#pragma once

// The archive's entries for what the window and the command line both do: a download with its
// audit details, an opened or saved file, an export or a printout.

#include "core/archive/ArchiveSeries.h"

#include <QJsonObject>

namespace korvalo {

// A finished download as a series, from the port it came through.
ArchiveSeries downloadedSeries(const DatasetView& dataset, const QString& port);

// The audit details of a download: where, which recorder, which segments, how many samples.
QJsonObject downloadAuditDetails(const DatasetView& dataset, const QString& port, int segmentFrom,
                                 int segmentTo);

// The audit details of an export or a printout of the dataset.
QJsonObject outputAuditDetails(const DatasetView& dataset, const QString& file,
                               const QString& form);

} // namespace korvalo
