/*
 * Reads recorded data in two steps: planReadData fetches the status and plans the download, then
 * readChosenSegments carries out that plan for a range of segments and builds the dataset. The
 * caller keeps the plan between the two calls and passes it back in.
 */
#include "core/link/ReadData.h"

namespace korvalo {

// Slots count from 0 and channel numbers from 1: slots 0 and 2 on give {1, 3}, in ascending order.
std::vector<int> switchedOnChannels(const RecorderStatus& status) {
    std::vector<int> channels;
    for (int slot = 0; slot < 4; ++slot) {
        if (status.channelOn(slot))
            channels.push_back(slot + 1);
    }
    return channels;
}

ReadDataPlanning planReadData(const DownloadRequest& request, const ChannelChoice& channels,
                              const std::function<QDateTime()>& now) {
    ReadDataPlanning planning;
    const auto status = readRecorderStatus(request);
    // Without a status the outcome keeps its initial value, and neither channels() nor now() is
    // called.
    if (!status)
        return planning;
    planning.status = *status;
    planning.channels = channels(*status);
    const int n = static_cast<int>(planning.channels.size());
    // The status and channels are already stored, so a NoData result still carries them;
    // planDownload is never given a channel count of 0.
    if (status->storedWords == 0 || n == 0) {
        planning.outcome = ReadDataPlanning::Outcome::NoData;
        return planning;
    }
    planning.plan = planDownload(*status, n, now());
    planning.outcome = ReadDataPlanning::Outcome::Planned;
    return planning;
}

ReadDataResult readChosenSegments(const DownloadRequest& request, const DownloadPlan& plan,
                                  const DownloadSource& source, int from, int to,
                                  const std::function<void(int step, int steps)>& progress,
                                  const std::function<bool()>& cancelled,
                                  const DownloadPause& pause) {
    SegmentDownload download =
        downloadSegments(request, plan, from, to, progress, cancelled, pause);
    ReadDataResult result;
    // A timeout or cancellation returns without a dataset, so records fetched before the break are
    // not handed on.
    switch (download.outcome) {
    case SegmentDownload::Outcome::LinkTimeout:
        result.outcome = ReadDataResult::Outcome::LinkTimeout;
        return result;
    case SegmentDownload::Outcome::Cancelled:
        result.outcome = ReadDataResult::Outcome::Cancelled;
        return result;
    case SegmentDownload::Outcome::Done:
        break;
    }
    // A download can finish and still hold no records, which is reported as NoData instead of an
    // empty dataset.
    if (download.records.count() == 0) {
        result.outcome = ReadDataResult::Outcome::NoData;
        return result;
    }
    result.outcome = ReadDataResult::Outcome::Done;
    result.dataset = downloadedDataset(download.records, source, from, to, download.skipped);
    return result;
}

QString skippedRecordsText(int skipped) {
    return QStringLiteral("%1 records of the chosen segments were skipped: the recorder was "
                          "overwriting them")
        .arg(skipped);
}

} // namespace korvalo
