/*
 * Works out from the recorder status which time span the memory covers and how it divides into
 * block-sized segments. The span is anchored at the start clock, or at the newest record once the
 * memory has wrapped around. Segment times are then offsets from the plan's start, oldest first,
 * and the download later uses them as the times of each block's first record.
 */
#include "core/link/DownloadPlan.h"

#include "core/link/DownloadClock.h"

#include <cmath>

namespace korvalo {

// Halves go to even in the default rounding mode: 2.5 gives 2 and 3.5 gives 4.
int nearestEven(double value) {
    return static_cast<int>(std::nearbyint(value));
}

DownloadPlan planDownload(const RecorderStatus& status, int channels, const QDateTime& now) {
    DownloadPlan plan;
    const int n = channels;
    const double interval = status.intervalSeconds;
    plan.channels = n;
    plan.intervalSeconds = status.intervalSeconds;
    plan.storedWords = status.storedWords;
    // Kept as a fraction, since three channels give 42.67 records per block and rounding here
    // would add up over many blocks.
    plan.recordsPerBlock = static_cast<double>(kWordsPerBlock) / n;

    int counted = status.storedWords;
    if (status.wrapAround()) {
        plan.end = now.addSecs(-status.secondsSinceNewest);
        // With 28000 stored words and four channels, 27488 words count, so the start lies 6872
        // intervals before the end.
        if (counted > kWrapCountThreshold)
            counted -= kWrapGapWords;
        plan.start = addRecorderSeconds(plan.end, -interval * counted / n);
    } else {
        plan.start = status.startClock;
        if (status.delayedStart())
            plan.start = plan.start.addSecs(status.startDelaySeconds);
        plan.end = addRecorderSeconds(plan.start, interval * counted / n);
    }
    plan.countedWords = counted;
    plan.records = nearestEven(static_cast<double>(counted) / n);

    // The directory follows the memory's blocks, so it counts every stored word.
    const int words = status.storedWords;
    const int remainder = words % kWordsPerBlock;
    const int count = words / kWordsPerBlock + (remainder != 0 ? 1 : 0);
    const double fullSpan = (plan.recordsPerBlock - 1) * interval;
    double startOffset = 0;
    // Only the oldest segment can be partial. For 300 words, two channels and a 10 s interval, the
    // remainder of 44 words is 22 records, so segment 0 runs from 0 to 210 s.
    double endOffset =
        remainder != 0 ? (static_cast<double>(remainder) / n - 1) * interval : fullSpan;
    plan.segments.reserve(count);
    for (int s = 0; s < count; ++s) {
        if (s > 0) {
            // A segment's end is the time of its last record, so the next one begins an interval
            // later: 220 to 850 s, then 860 to 1490 s in the same example.
            startOffset = endOffset + interval;
            endOffset = startOffset + fullSpan;
        }
        plan.segments.push_back({addRecorderSeconds(plan.start, startOffset),
                                 addRecorderSeconds(plan.start, endOffset)});
    }
    return plan;
}

QString segmentPromptText(const DownloadPlan& plan) {
    return QStringLiteral("  Recorder's Historical Data Is Form") + recorderTimeText(plan.start) +
           QStringLiteral("To") + recorderTimeText(plan.end) +
           QStringLiteral("\uFF0CPlease Select Data Segment");
}

std::vector<int> downloadChannels(const bool (&switchedOn)[4]) {
    std::vector<int> channels;
    for (int c = 0; c < 4; ++c) {
        if (switchedOn[c])
            channels.push_back(c + 1);
    }
    return channels;
}

} // namespace korvalo
