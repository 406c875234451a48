#pragma once

#include "core/realtime/LiveRecordFiles.h"

#include <QString>

#include <optional>
#include <vector>

namespace korvalo {

// Cuts an online recording's polls into the chunks the archive stores, one series each. The
// chunks end at the multiples of the chunk length on the samples' clock (10 minutes: :00,
// :10, ...): the first runs from the first poll to the next multiple. A chunk is cut when a
// poll comes from outside it, so an hour without polls stores nothing.
class OnlineChunks {
public:
    explicit OnlineChunks(int chunkMinutes);

    int chunkMinutes() const { return m_minutes; }
    const OnlineBatch& current() const { return m_current; }

    // Adds a poll; returns the chunk that the poll's time closes.
    std::optional<OnlineBatch> add(const QString& time, const LiveValues& values);
    // The current chunk once now lies outside it (the polls failed since its end).
    std::optional<OnlineBatch> takeIfOver(const QString& now);
    // The current chunk as it is (the recording ends); nothing when it holds no poll.
    std::optional<OnlineBatch> takeRest();

private:
    // The chunk a time falls in: its multiple of the chunk length, none when it does not read.
    std::optional<qint64> chunkOf(const QString& time) const;

    int m_minutes;
    OnlineBatch m_current;
    std::optional<qint64> m_currentChunk;
};

// A recording's samples (a journal left by a crash) cut the same way.
std::vector<OnlineBatch> splitIntoChunks(const OnlineBatch& samples, int chunkMinutes);

} // namespace korvalo
