#pragma once

#include "core/link/DownloadRun.h"
#include "core/state/UserTypes.h"

#include <QString>

#include <vector>

namespace korvalo {

// The dataset's description of a download: who recorded it and which channels it holds.
struct DownloadSource {
    QString title;              // the real-time window's title box
    QString recorderName;       // the type name
    std::vector<int> channels;  // recorder channels 1 .. 4, in dataset order
    std::vector<QString> names; // per dataset channel
    std::vector<QString> units;
};

// Replaces the dataset of record with a finished download (GUI thread: record is user()).
void fillDatasetFromDownload(const DownloadedRecords& records, const DownloadSource& source,
                             UserRecord& record);

// Writes the segment directory of a plan into the record.
void storeSegmentDirectory(const DownloadPlan& plan, UserRecord& record);

} // namespace korvalo
