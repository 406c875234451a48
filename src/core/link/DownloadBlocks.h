#pragma once

#include "core/link/DownloadPlan.h"
#include "core/link/Packet.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <array>
#include <vector>

namespace korvalo {

inline constexpr int kWorkListCapacity = 30001;

// One read of the download loop: loop step L reads block `block`, which holds segment `segment`.
struct BlockRead {
    int step = 0;
    int block = 0;
    int segment = 0;
};

// The blocks of segments from .. to (0-based, from <= to), newest chosen segment first. Block 0
// holds the newest segment.
std::vector<BlockRead> blockOrder(int segmentCount, int from, int to);

// R': how many records the chosen segments hold, counted back from the newest chosen one.
int recordsToRead(const DownloadPlan& plan, int from, int to);

// Progress of loop step L out of `steps`: the bar's value (1 .. 100) as the recorder software
// computes it.
float blockProgress(int step, int steps);
int blockProgressPercent(int step, int steps);

// A stored value word as a number: signed fixed point with 8 fraction bits, 0x8000 reading +128.
double storedWordValue(unsigned word);
// The value rounded to two decimals (halves away from zero), as it is kept.
float roundToHundredths(double value);

// Records of a download, placed by index; the dataset takes the placed ones in index order.
class DownloadWorkList {
public:
    struct Record {
        QString time;
        std::array<float, 5> values{};
        bool placed = false;
    };

    DownloadWorkList() : m_records(kWorkListCapacity) {}

    // Places a record; an index outside the list is dropped. False when dropped.
    bool place(int index, const QString& time, const std::array<float, 5>& values);
    // The placed records in index order.
    std::vector<const Record*> placedRecords() const;
    // Records dropped for an index below 0: older than the span, in the words a wrap-around
    // memory is overwriting.
    int droppedBeforeStart() const { return m_droppedBeforeStart; }

private:
    std::vector<Record> m_records;
    int m_placed = 0;
    int m_droppedBeforeStart = 0;
};

// Decodes one block reply read at loop step `read.step` into the work list; its first record
// has the time segmentStart. Returns the number of records the block held.
int decodeBlock(const QByteArray& reply, const DownloadPlan& plan, int recordsToRead,
                const BlockRead& read, const QDateTime& segmentStart, DownloadWorkList& list);

} // namespace korvalo
