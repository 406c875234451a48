/*
 * Turns block replies, read newest first, into records in time order. Each loop step is paired
 * with a block and a segment, and the record total of the chosen range fixes where the newest
 * block ends in the work list. Decoding counts back from that total to find each block's first
 * index, then converts the words and places the records upwards from there. Read order and total
 * must therefore come from the same plan and range.
 */
#include "core/link/DownloadBlocks.h"

#include "core/link/DownloadClock.h"
#include "core/link/Replies.h"

#include <cmath>

namespace korvalo {

std::vector<BlockRead> blockOrder(int segmentCount, int from, int to) {
    std::vector<BlockRead> reads;
    for (int step = 0; step <= to - from; ++step)
        reads.push_back({step, step + segmentCount - 1 - to, to - step});
    return reads;
}

int recordsToRead(const DownloadPlan& plan, int from, int to) {
    const double p = plan.recordsPerBlock;
    // Segment 0 may be a partial block, so a range reaching it takes the total less the full
    // blocks newer than the range: 150 records, P = 64, three segments and to = 1 give 150 - 64 =
    // 86.
    if (from == 0)
        return nearestEven(plan.records - p * (plan.segmentCount() - 1 - to));
    return nearestEven(p * (to - from + 1));
}

float blockProgress(int step, int steps) {
    return static_cast<float>(step) * 99.0f / static_cast<float>(steps) + 1.0f;
}

int blockProgressPercent(int step, int steps) {
    return nearestEven(blockProgress(step, steps));
}

double storedWordValue(unsigned word) {
    word &= 0xFFFF;
    return word <= 32768 ? word / 256.0 : (static_cast<double>(word) - 65536.0) / 256.0;
}

float roundToHundredths(double value) {
    // Every word value is a multiple of 1/256, so value * 100 is exact and halves are real halves.
    // Adding 0 turns a rounded -0 into 0.
    return static_cast<float>(std::round(value * 100.0) / 100.0 + 0.0);
}

bool DownloadWorkList::place(int index, const QString& time, const std::array<float, 5>& values) {
    if (index < 0)
        ++m_droppedBeforeStart;
    if (index < 0 || index >= static_cast<int>(m_records.size()))
        return false;
    Record& record = m_records[index];
    // Placing an index again overwrites the record but counts it once, so m_placed stays the
    // number of filled slots.
    if (!record.placed)
        ++m_placed;
    record.time = time;
    record.values = values;
    record.placed = true;
    return true;
}

std::vector<const DownloadWorkList::Record*> DownloadWorkList::placedRecords() const {
    std::vector<const Record*> records;
    records.reserve(m_placed);
    for (const Record& record : m_records) {
        // Slots can stay empty between filled ones: three full blocks of three channels hold R =
        // 128, yet indices 42 and 127 get no record. The pointers refer into this list and end
        // with it.
        if (record.placed)
            records.push_back(&record);
    }
    return records;
}

int decodeBlock(const QByteArray& reply, const DownloadPlan& plan, int recordsToRead,
                const BlockRead& read, const QDateTime& segmentStart, DownloadWorkList& list) {
    const int n = plan.channels;
    const double p = plan.recordsPerBlock;
    const int step = read.step;
    if (reply.size() < kDataBlockReplyLength - 1 || n <= 0)
        return 0;
    const ReplyReader r(reply);
    const DataBlockHeader header = decodeDataBlockHeader(reply);
    const bool full = header.full;
    const int validBytes = header.validBytes;
    // A full block holds the records k = 0 .. P - 1 (42 of them for three channels).
    const int count = full ? static_cast<int>(std::floor(p + 1e-9)) : validBytes / (2 * n);
    const int decoded = full ? nearestEven(p) : count;
    // With R = 100 and P = 64, a full block at step 0 starts at index 36, and a partial block of
    // 36 records at step 1 starts at 0.
    const double base = full ? recordsToRead - p * (step + 1) : recordsToRead - p * step - count;

    for (int k = 0; k < count; ++k) {
        // Records lie newest first in the reply, so k = 0, the oldest, is taken from the end of
        // the valid bytes.
        const int first = validBytes + kDataBlockFirstByte - 2 * n * (k + 1);
        if (first < kDataBlockFirstByte)
            break;
        std::array<float, 5> values{};
        for (int j = 0; j < n; ++j) {
            const unsigned word = r.word(first + 2 * j);
            values[j] = roundToHundredths(storedWordValue(word));
        }
        const QString time =
            recorderTimeText(segmentStart.addSecs(static_cast<qint64>(k) * plan.intervalSeconds));
        list.place(nearestEven(base + k), time, values);
    }
    return decoded;
}

} // namespace korvalo
