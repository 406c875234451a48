#include "core/realtime/OnlineRecorder.h"

#include <algorithm>

namespace korvalo {

OnlineRecorder::OnlineRecorder(QString folder)
    : m_folder(std::move(folder)), m_journal(LiveJournal::pathIn(m_folder)) {}

OnlineRecorder::~OnlineRecorder() = default;

int OnlineRecorder::waitingSamples() const {
    int samples = 0;
    for (const OnlineBatch& batch : m_waiting)
        samples += batch.count();
    return samples;
}

QString OnlineRecorder::firstUnsavedTime() const {
    for (const OnlineBatch& batch : m_waiting)
        if (batch.count() > 0)
            return batch.times.front();
    return m_current.count() > 0 ? m_current.times.front() : QString();
}

void OnlineRecorder::journalFailed(const QString& firstMissing) {
    m_journalFailures = std::max(m_journalFailures, 1);
    if (m_memoryOnlySince.isEmpty())
        m_memoryOnlySince = firstMissing;
}

bool OnlineRecorder::rebuildJournal(const OnlineRecordHeader& header) {
    std::vector<const OnlineBatch*> keep;
    for (const OnlineBatch& batch : m_waiting)
        keep.push_back(&batch);
    keep.push_back(&m_current);
    if (!m_journal.restart(header, keep))
        return false;
    m_journalFailures = 0;
    m_memoryOnlySince.clear();
    return true;
}

OnlineRecorder::JournalState OnlineRecorder::add(const OnlineRecordHeader& header,
                                                 const QString& time, const LiveValues& values) {
    m_current.times.push_back(time);
    m_current.values.push_back(values);
    if (!m_journal.isOpen()) {
        // A journal that cannot be written is rebuilt now and then, not on every sample: each
        // try rewrites every sample still without its file.
        const bool retry = m_journalFailures == 0 || m_journalFailures++ % kJournalRetryEvery == 0;
        const bool wasFailing = !journalHoldsAll();
        if (retry && rebuildJournal(header)) // the rebuild writes the new sample too
            return wasFailing ? JournalState::HoldsAgain : JournalState::Holds;
        // A journal never created holds none of them; one that failed later holds the samples
        // before the first one it missed (the rebuild leaves it as it was when it fails).
        journalFailed(firstUnsavedTime());
        return JournalState::Failing;
    }
    if (m_journal.append(time, values))
        return JournalState::Holds;
    // The line may be torn: the journal is closed and rebuilt whole on the retry schedule.
    m_journal.close();
    journalFailed(time);
    m_journalFailures = 1;
    return JournalState::Failing;
}

OnlineRecorder::WriteReport OnlineRecorder::writeFiles(const OnlineRecordHeader& header,
                                                       const QDateTime& localNow) {
    return writeFilesTo(m_folder, header, localNow);
}

OnlineRecorder::WriteReport OnlineRecorder::writeFilesTo(const QString& folder,
                                                         const OnlineRecordHeader& header,
                                                         const QDateTime& localNow) {
    WriteReport report;
    if (m_current.count() > 0) {
        m_waiting.push_back(std::move(m_current));
        m_current = OnlineBatch{};
    }
    if (m_waiting.empty())
        return report;
    std::vector<OnlineBatch> stillWaiting;
    for (OnlineBatch& batch : m_waiting) {
        const QString path = freeRecordPath(folder, onlineRecordFileName(localNow));
        if (writeOnlineRecordFile(path, header, batch).ok()) {
            report.written << path;
        } else {
            report.failed << path;
            stillWaiting.push_back(std::move(batch));
        }
    }
    m_waiting = std::move(stillWaiting);
    if (m_waiting.empty()) {
        m_journal.remove();
        m_journalFailures = 0;
        m_memoryOnlySince.clear();
    } else if (!rebuildJournal(header)) {
        m_journal.close();
        journalFailed(firstUnsavedTime());
    }
    return report;
}

void OnlineRecorder::dropUnsaved() {
    m_current = OnlineBatch{};
    m_waiting.clear();
    m_journal.remove();
    m_journalFailures = 0;
    m_memoryOnlySince.clear();
}

} // namespace korvalo
