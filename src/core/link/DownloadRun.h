#pragma once

#include "core/link/DownloadBlocks.h"
#include "core/link/DownloadPlan.h"
#include "core/link/LinkSession.h"
#include "core/link/Replies.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <chrono>
#include <functional>
#include <optional>
#include <vector>

namespace korvalo {

// The recorder rests this long after each block before the next request.
inline constexpr auto kBlockPause = std::chrono::milliseconds{100};

// Sends one request frame with the retry rule and returns the checked reply, or nothing after
// the last failed try. On the link thread this is LinkSession::request.
using DownloadRequest = std::function<std::optional<QByteArray>(const RequestBuilder& build)>;
using DownloadPause = std::function<void(std::chrono::milliseconds)>;

// The builder of the read-data-block request for one block.
RequestBuilder readBlockRequest(int block);

// The records of a finished download, oldest first.
struct DownloadedRecords {
    std::vector<QString> times;
    std::vector<std::array<float, 5>> values; // slots 0 .. 4; slots past the channels are 0
    int count() const { return static_cast<int>(times.size()); }
};

struct SegmentDownload {
    enum class Outcome { Done, LinkTimeout, Cancelled };
    Outcome outcome = Outcome::Done;
    int failedBlock = -1;
    DownloadedRecords records; // empty unless Done
    // Records read but not kept: they fall before the span's start (see droppedBeforeStart).
    int skipped = 0;
};

// Reads the recorder status (with the retry rule); nothing when every try failed.
std::optional<RecorderStatus> readRecorderStatus(const DownloadRequest& request);

// Reads the blocks of segments from .. to, newest first, and decodes them. progress(step, steps)
// is called before each block; cancelled() is asked between blocks. Any failed block ends the
// download with nothing kept.
SegmentDownload downloadSegments(const DownloadRequest& request, const DownloadPlan& plan, int from,
                                 int to,
                                 const std::function<void(int step, int steps)>& progress = {},
                                 const std::function<bool()>& cancelled = {},
                                 const DownloadPause& pause = {});

} // namespace korvalo
