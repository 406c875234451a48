#include "core/realtime/OnlineChunks.h"

#include "core/state/DateTimeText.h"

#include <QDateTime>

#include <algorithm>

namespace korvalo {

OnlineChunks::OnlineChunks(int chunkMinutes) : m_minutes(std::max(chunkMinutes, 1)) {}

std::optional<qint64> OnlineChunks::chunkOf(const QString& time) const {
    // The time text is read as it stands, without a time zone: chunks follow the clock the
    // samples show (a day of 10-minute chunks starts at midnight, a clock change moves none).
    const std::optional<DateTimeFields> fields = parseDateTimeText(time);
    if (!fields)
        return std::nullopt;
    const qint64 seconds = QDateTime(fields->date(), fields->time(), Qt::UTC).toSecsSinceEpoch();
    const qint64 length = qint64{m_minutes} * 60;
    return seconds >= 0 ? seconds / length : (seconds - length + 1) / length;
}

std::optional<OnlineBatch> OnlineChunks::add(const QString& time, const LiveValues& values) {
    std::optional<OnlineBatch> closed;
    const std::optional<qint64> chunk = chunkOf(time);
    // A time that does not read stays with the chunk it came in.
    if (chunk && m_currentChunk && *m_currentChunk != *chunk)
        closed = takeRest();
    if (!m_currentChunk)
        m_currentChunk = chunk;
    m_current.times.push_back(time);
    m_current.values.push_back(values);
    return closed;
}

std::optional<OnlineBatch> OnlineChunks::takeIfOver(const QString& now) {
    const std::optional<qint64> chunk = chunkOf(now);
    if (m_current.count() == 0 || !chunk || !m_currentChunk || *chunk == *m_currentChunk)
        return std::nullopt;
    return takeRest();
}

std::optional<OnlineBatch> OnlineChunks::takeRest() {
    if (m_current.count() == 0)
        return std::nullopt;
    OnlineBatch chunk = std::move(m_current);
    m_current = OnlineBatch{};
    m_currentChunk.reset();
    return chunk;
}

std::vector<OnlineBatch> splitIntoChunks(const OnlineBatch& samples, int chunkMinutes) {
    std::vector<OnlineBatch> chunks;
    OnlineChunks cutter(chunkMinutes);
    for (int i = 0; i < samples.count(); ++i) {
        if (auto closed = cutter.add(samples.times[static_cast<size_t>(i)],
                                     samples.values[static_cast<size_t>(i)]))
            chunks.push_back(std::move(*closed));
    }
    if (auto rest = cutter.takeRest())
        chunks.push_back(std::move(*rest));
    return chunks;
}

} // namespace korvalo
