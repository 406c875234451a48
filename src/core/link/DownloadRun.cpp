/*
 * Runs the download conversation: one request for the status, then one request per block of the
 * chosen segments. Each reply is decoded into a local work list, and the placed records are copied
 * to the result only after the last block. Cancelling or a failed block returns earlier, so such a
 * result carries no records. The caller supplies the request function and may replace the pause.
 */
#include "core/link/DownloadRun.h"

#include <thread>

namespace korvalo {

RequestBuilder readBlockRequest(int block) {
    // The block number is captured by value because the builder outlives this call.
    return [block](QByteArray& sendBuf) { return BuildReadDataBlock(sendBuf, block); };
}

std::optional<RecorderStatus> readRecorderStatus(const DownloadRequest& request) {
    const auto reply = request([](QByteArray& sendBuf) { return BuildReadStatus(sendBuf); });
    if (!reply)
        return std::nullopt;
    return decodeRecorderStatus(*reply);
}

SegmentDownload downloadSegments(const DownloadRequest& request, const DownloadPlan& plan, int from,
                                 int to, const std::function<void(int, int)>& progress,
                                 const std::function<bool()>& cancelled,
                                 const DownloadPause& pause) {
    SegmentDownload result;
    // The total and the read order must use the same range, as decodeBlock derives record indices
    // from both.
    const int toRead = recordsToRead(plan, from, to);
    const std::vector<BlockRead> reads = blockOrder(plan.segmentCount(), from, to);
    const int steps = static_cast<int>(reads.size());
    DownloadWorkList list;
    for (const BlockRead& read : reads) {
        if (cancelled && cancelled()) {
            result.outcome = SegmentDownload::Outcome::Cancelled;
            return result;
        }
        // Steps count from 0 and are reported before the read, so four blocks report 0 to 3 and
        // never 4.
        if (progress)
            progress(read.step, steps);
        const auto reply = request(readBlockRequest(read.block));
        // The pause follows a failed request too, before the timeout is returned.
        if (pause)
            pause(kBlockPause);
        else
            std::this_thread::sleep_for(kBlockPause);
        if (!reply) {
            result.outcome = SegmentDownload::Outcome::LinkTimeout;
            result.failedBlock = read.block;
            return result;
        }
        decodeBlock(*reply, plan, toRead, read, plan.segments[read.segment].start, list);
    }
    result.skipped = list.droppedBeforeStart();
    const auto placed = list.placedRecords();
    result.records.times.reserve(placed.size());
    result.records.values.reserve(placed.size());
    for (const auto* record : placed) {
        result.records.times.push_back(record->time);
        result.records.values.push_back(record->values);
    }
    return result;
}

} // namespace korvalo
