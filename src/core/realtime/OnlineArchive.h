#pragma once

#include "core/archive/Archive.h"
#include "core/archive/ArchiveSeries.h"
#include "core/realtime/LiveJournal.h"
#include "core/realtime/OnlineChunks.h"

#include <QLockFile>
#include <QString>
#include <QStringList>

#include <deque>
#include <functional>
#include <memory>
#include <optional>

namespace korvalo {

// Where an online recording's chunks and newest polls go: the archive's writer, or a test's.
struct OnlineArchiveSink {
    // Hands a chunk's series over; its ticket comes back to OnlineArchive::written once the
    // archive holds it. Empty when the archive is not used: the chunk is let go.
    std::function<std::optional<quint64>(ArchiveSeries)> submit;
    std::function<void(LatestPoll)> latest;
};

// One online recording on its way into the archive: every poll goes to its journal and, as
// the newest values, to the archive at once; the polls go in as one series per chunk
// (OnlineChunks), and a chunk leaves the journal only once the archive holds it. A journal
// left by a crash is archived at the next start (recover), so a crash costs no sample.
class OnlineArchive {
public:
    // journalPath: a free path from onlineArchiveJournalPath.
    OnlineArchive(QString journalPath, QString recordingStart, QString recordingKey,
                  int chunkMinutes, OnlineArchiveSink sink);
    ~OnlineArchive();
    OnlineArchive(const OnlineArchive&) = delete;
    OnlineArchive& operator=(const OnlineArchive&) = delete;

    enum class NotRecovered { Unreadable, InUse };
    // A journal that a crashed recording left: its samples go to the sink as chunks, and the
    // journal is deleted once the archive holds them all. Empty when it cannot be read, or
    // when a running program still records into it (it is then left as it is).
    static std::unique_ptr<OnlineArchive> recover(const QString& journalPath, int chunkMinutes,
                                                  OnlineArchiveSink sink,
                                                  NotRecovered* why = nullptr);

    void setJournalSyncToDisk(bool sync) { m_journal.setSyncToDisk(sync); }
    const QString& recordingStart() const { return m_recordingStart; }
    QString journalPath() const { return m_journal.path(); }
    // Polls of the current chunk, and chunks handed over but not yet confirmed.
    int currentPolls() const { return m_chunks.current().count(); }
    int waitingChunks() const { return static_cast<int>(m_waiting.size()); }
    // The newest poll could not be written to the journal (a full or failing disk).
    bool journalFailing() const { return m_journalFailing; }
    // Polls handed to the archive so far.
    int handedPolls() const { return m_handedPolls; }

    void add(const OnlineRecordHeader& header, const QString& time, const LiveValues& values);
    // No poll came (the link fails): the chunk still ends at its time.
    void cutIfOver(const QString& now);
    // The recording ends (Unlink, close): the chunk so far goes too.
    void finish();
    // The archive holds the series of that ticket (tickets of other recordings are ignored).
    void written(quint64 ticket);
    bool finished() const { return m_finished; }
    // Finished and every chunk in the archive: nothing is left, the journal is gone.
    bool done() const { return m_finished && m_waiting.empty(); }

private:
    struct Waiting {
        quint64 ticket = 0;
        OnlineBatch samples;
    };
    void hand(OnlineBatch chunk);
    void removeJournal();
    bool rebuildJournal();

    QString m_recordingStart;
    QString m_recordingKey;
    OnlineChunks m_chunks;
    OnlineArchiveSink m_sink;
    LiveJournal m_journal;
    // Held while this program owns the journal, so that another one's start leaves it alone.
    QLockFile m_lock;
    OnlineRecordHeader m_header;
    std::deque<Waiting> m_waiting;
    std::optional<LatestPoll> m_newest;
    bool m_journalStale = false; // holds chunks the archive has since taken or let go
    int m_journalMisses = 0;     // polls since the journal could last not be written
    bool m_journalFailing = false;
    bool m_finished = false;
    int m_handedPolls = 0;
};

// "online-archive YYYY-MM-DD HH-MM-SS.journal" in folder for a recording that began at start,
// with " (2)", " (3)", ... when that name is taken.
QString onlineArchiveJournalPath(const QString& folder, const QString& recordingStart);
// The archive journals in folder, oldest name first.
QStringList onlineArchiveJournals(const QString& folder);

// The key that the chunks of one recording share in the archive.
QString onlineRecordingKey(const QString& recordingStart, const QString& title);
// A chunk as the archive's series: source "online", named after the recording's start.
ArchiveSeries onlineChunkSeries(const OnlineRecordHeader& header, const QString& recordingStart,
                                const QString& recordingKey, const OnlineBatch& chunk);

} // namespace korvalo
