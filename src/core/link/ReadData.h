#pragma once

#include "core/link/DownloadDataset.h"
#include "core/link/DownloadPlan.h"
#include "core/link/DownloadRun.h"
#include "core/link/Replies.h"

#include <QDateTime>
#include <QString>

#include <functional>
#include <vector>

namespace korvalo {

// Read Data in its two steps, for every caller (the window, korvalo-cli download). Both run
// where the port is (the link thread); between them the caller picks the segments: the window
// with its segment dialog on the GUI thread, the command line from its options.

// Step 1, planning: the status read, then the plan of the stored records and their segments.
struct ReadDataPlanning {
    enum class Outcome { Planned, NoData, LinkTimeout };
    Outcome outcome = Outcome::LinkTimeout;
    RecorderStatus status;     // as read (not for LinkTimeout)
    std::vector<int> channels; // the recorder channels to download, 1 .. 4
    DownloadPlan plan;         // Planned only
};

// Which channels to download, once the status is known.
using ChannelChoice = std::function<std::vector<int>(const RecorderStatus& status)>;
// The channels the status reports switched on.
std::vector<int> switchedOnChannels(const RecorderStatus& status);

// No Data when the memory holds no word, or no channel is chosen (a record would hold
// nothing). now() gives the local wall clock as a recorder reading, asked once the status is
// in (only a wrap-around memory uses it).
ReadDataPlanning planReadData(const DownloadRequest& request, const ChannelChoice& channels,
                              const std::function<QDateTime()>& now);

// Step 2, reading the chosen segments from .. to (0-based, from <= to) into the dataset that
// source labels.
struct ReadDataResult {
    enum class Outcome { Done, NoData, LinkTimeout, Cancelled };
    Outcome outcome = Outcome::LinkTimeout;
    // Done only. Its skipped records: a wrap-around memory above 27500 words counts 512 words
    // less for its span than for its segments, so the oldest segments' records fall before the
    // span; those words are being overwritten.
    DownloadedDataset dataset;
};

// progress(step, steps) comes before each block, cancelled() is asked between blocks, pause
// waits after each block. Chosen segments that give no record at all end as NoData.
ReadDataResult readChosenSegments(const DownloadRequest& request, const DownloadPlan& plan,
                                  const DownloadSource& source, int from, int to,
                                  const std::function<void(int step, int steps)>& progress = {},
                                  const std::function<bool()>& cancelled = {},
                                  const DownloadPause& pause = {});

// Panel 1's note after a Read Data that skipped records.
QString skippedRecordsText(int skipped);

} // namespace korvalo
