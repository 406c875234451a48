#pragma once

#include "core/files/DataFile.h"
#include "core/link/DeviceTable.h"
#include "core/link/DownloadRun.h"
#include "core/state/UserTypes.h"

#include <QString>

#include <vector>

namespace korvalo {

// What a download is labelled with, known before its segments are read.
struct DownloadSource {
    QString title;             // the recorder's title, as the real-time window's title box shows it
    RecorderType type;         // its name, and the names and units of its channels
    std::vector<int> channels; // recorder channels 1 .. 4, in dataset order
};

// A finished download as the dataset it becomes: the same content goes into the User record, a
// data file and the archive.
struct DownloadedDataset {
    DataFileContent content; // at most kMaxSamples samples, the dataset's capacity
    int segmentFrom = 0;     // the segments read, 0-based
    int segmentTo = 0;
    // Records of the chosen segments that were read but not kept (see ReadDataResult).
    int skipped = 0;
};

// The dataset of records read from segments from .. to, labelled by source.
DownloadedDataset downloadedDataset(const DownloadedRecords& records, const DownloadSource& source,
                                    int from, int to, int skipped);

// Replaces the dataset of record with a finished download (GUI thread: record is user()).
void storeDownload(const DownloadedDataset& dataset, UserRecord& record);

// Writes the segment directory of a plan into the record.
void storeSegmentDirectory(const DownloadPlan& plan, UserRecord& record);

} // namespace korvalo
