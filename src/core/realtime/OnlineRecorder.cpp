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

bool OnlineRecorder::add(const OnlineRecordHeader& header, const QString& time,
                         const LiveValues& values) {
    m_current.times.push_back(time);
    m_current.values.push_back(values);
    if (!m_journal.isOpen()) {
        // A journal that cannot be created is tried again now and then, not on every sample:
        // each try rewrites every sample still without its file.
        if (m_journalFailures > 0 && m_journalFailures++ % kJournalRetryEvery != 0)
            return false;
        std::vector<const OnlineBatch*> keep;
        for (const OnlineBatch& batch : m_waiting)
            keep.push_back(&batch);
        keep.push_back(&m_current);
        // The restart writes the new sample too.
        if (m_journal.restart(header, keep)) {
            m_journalFailures = 0;
            return true;
        }
        m_journalFailures = std::max(m_journalFailures, 1);
        return false;
    }
    return m_journal.append(time, values);
}

OnlineRecorder::WriteReport OnlineRecorder::writeFiles(const OnlineRecordHeader& header,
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
        const QString path = freeRecordPath(m_folder, onlineRecordFileName(localNow));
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
    } else {
        std::vector<const OnlineBatch*> keep;
        for (const OnlineBatch& batch : m_waiting)
            keep.push_back(&batch);
        m_journal.restart(header, keep);
    }
    return report;
}

} // namespace korvalo
