#pragma once

#include "core/link/Replies.h"

#include <QDateTime>
#include <QString>

#include <vector>

namespace korvalo {

inline constexpr int kWordsPerBlock = 128;
// Above this many words a wrap-around memory holds 512 words that are not records.
inline constexpr int kWrapCountThreshold = 27500;
inline constexpr int kWrapGapWords = 512;

struct SegmentSpan {
    QDateTime start;
    QDateTime end;
};

// What the status tells about the stored records: their time span and the segment directory.
struct DownloadPlan {
    int channels = 0;                  // n, channels switched on in the window
    int intervalSeconds = 1;           // I
    int storedWords = 0;               // W
    int countedWords = 0;              // C (W less the wrap gap)
    double recordsPerBlock = 0;        // P = 128 / n
    int records = 0;                   // R
    QDateTime start;                   // S
    QDateTime end;                     // E
    std::vector<SegmentSpan> segments; // segment 0 is the oldest

    int segmentCount() const { return static_cast<int>(segments.size()); }
};

// n must be 1 .. 4 and the status must hold at least one word. now is the local wall clock as
// a recorder reading (only a wrap-around memory uses it).
DownloadPlan planDownload(const RecorderStatus& status, int channels, const QDateTime& now);

// The sentence the segment dialog shows.
QString segmentPromptText(const DownloadPlan& plan);

// Channels to download: bit c - 1 of the window's channel switches, taken in order.
std::vector<int> downloadChannels(const bool (&switchedOn)[4]);

// Whole-number rounding of the recorder arithmetic: nearest, halves to even.
int nearestEven(double value);

} // namespace korvalo
