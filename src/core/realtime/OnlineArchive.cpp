/*
 * Moves polls through memory, a journal and a sink. add passes a poll to the chunk cutter and the
 * journal; hand turns a closed chunk into a series and keeps its samples in m_waiting under the
 * sink's ticket, and written drops them when that ticket comes back. The journal therefore has to
 * cover m_waiting plus the current chunk, which is what rebuildJournal writes. recover sends a
 * journal found on disk through the same hand. The journal is deleted once the recording is
 * finished and nothing waits, whether finish, written or recover gets there last.
 */
#include "core/realtime/OnlineArchive.h"

#include "core/archive/AuditChain.h"
#include "core/realtime/OnlineRecorder.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace korvalo {

namespace {

// The recorder's channel number of a slot, as the archive's series numbers it.
int channelNumber(const OnlineRecordHeader& header, int slot) {
    // Text that is no number, or one outside 1 .. kUsedChannels, falls back to the position: slot
    // 2 with "abc" becomes channel 3.
    bool ok = false;
    const int number = header.channelInfo[static_cast<size_t>(slot)].Number.trimmed().toInt(&ok);
    return ok && number >= 1 && number <= kUsedChannels ? number : slot + 1;
}

const QString kJournalPrefix = QStringLiteral("online-archive ");
const QString kJournalSuffix = QStringLiteral(".journal");

} // namespace

OnlineArchive::OnlineArchive(QString journalPath, QString recordingStart, QString recordingKey,
                             int chunkMinutes, OnlineArchiveSink sink)
    : m_recordingStart(std::move(recordingStart)), m_recordingKey(std::move(recordingKey)),
      m_chunks(chunkMinutes), m_sink(std::move(sink)), m_journal(std::move(journalPath)),
      m_lock(m_journal.path() + QStringLiteral(".lock")) {
    m_journal.setRecording(m_recordingStart, m_recordingKey);
    // Only a lock whose program is gone is taken over, however long a live one has held it.
    m_lock.setStaleLockTime(0);
    // Does not wait; recover looks at isLocked() afterwards to see whether the lock was won.
    m_lock.tryLock(0);
}

OnlineArchive::~OnlineArchive() = default;

std::unique_ptr<OnlineArchive> OnlineArchive::recover(const QString& journalPath, int chunkMinutes,
                                                      OnlineArchiveSink sink, NotRecovered* why) {
    const auto refuse = [why](NotRecovered reason) -> std::unique_ptr<OnlineArchive> {
        if (why)
            *why = reason;
        return nullptr;
    };
    const auto contents = LiveJournal::read(journalPath);
    if (!contents || contents->recordingKey.isEmpty())
        return refuse(NotRecovered::Unreadable);
    auto recovered =
        std::make_unique<OnlineArchive>(journalPath, contents->recordingStart,
                                        contents->recordingKey, chunkMinutes, std::move(sink));
    if (!recovered->m_lock.isLocked())
        return refuse(NotRecovered::InUse);
    // Both are set before the first hand: it builds each series from m_header, and written deletes
    // the journal only when m_finished is set.
    recovered->m_header = contents->header;
    recovered->m_finished = true;
    for (OnlineBatch& chunk : splitIntoChunks(contents->samples, chunkMinutes))
        recovered->hand(std::move(chunk));
    if (recovered->m_waiting.empty())
        recovered->removeJournal();
    return recovered;
}

void OnlineArchive::add(const OnlineRecordHeader& header, const QString& time,
                        const LiveValues& values) {
    m_header = header;
    if (m_sink.latest) {
        LatestPoll poll{header.recorderName, header.title, time, {}};
        for (int slot = 0; slot < std::min(header.channels, kUsedChannels); ++slot)
            poll.values.emplace_back(channelNumber(header, slot),
                                     values[static_cast<size_t>(slot)]);
        // Kept so that hand can send it again after a chunk.
        m_newest = poll;
        m_sink.latest(std::move(poll));
    }
    // The poll is in the current chunk from here on, so a rebuild further down writes it without
    // an append. A chunk closed here ends before this poll.
    if (auto closed = m_chunks.add(time, values))
        hand(std::move(*closed));
    if (m_journal.isOpen() && !m_journalStale) {
        m_journalFailing = !m_journal.append(time, values);
        if (m_journalFailing) {
            m_journal.close(); // the line may be torn: the next poll writes it whole
            m_journalMisses = 0;
        }
        return;
    }
    // Written whole again once chunks left it; one that cannot be written is tried again
    // now and then, not at every poll, since each try writes every sample still waiting.
    if (m_journalMisses++ % kJournalRetryEvery == 0) {
        m_journalFailing = !rebuildJournal();
        if (!m_journalFailing)
            m_journalMisses = 0;
    }
}

void OnlineArchive::cutIfOver(const QString& now) {
    if (auto closed = m_chunks.takeIfOver(now))
        hand(std::move(*closed));
}

void OnlineArchive::finish() {
    m_finished = true;
    if (auto rest = m_chunks.takeRest())
        hand(std::move(*rest));
    // No poll follows to rewrite a stale journal, so it is done here; with nothing waiting, the
    // file and its lock go at once.
    if (m_waiting.empty())
        removeJournal();
    else if (m_journalStale)
        rebuildJournal();
}

void OnlineArchive::hand(OnlineBatch chunk) {
    // The series is built from the chunk before the chunk is moved into m_waiting. The entry
    // exists only after submit returns, so written must not be called for this ticket from within
    // submit.
    const std::optional<quint64> ticket =
        m_sink.submit
            ? m_sink.submit(onlineChunkSeries(m_header, m_recordingStart, m_recordingKey, chunk))
            : std::nullopt;
    if (ticket) {
        m_handedPolls += chunk.count();
        m_waiting.push_back({*ticket, std::move(chunk)});
        // A recorder new to the archive comes in with this chunk: its newest values follow.
        if (m_newest && m_sink.latest)
            m_sink.latest(*m_newest);
    } else {
        // The journal still lists the samples let go here; the mark makes the next rewrite leave
        // them out.
        m_journalStale = true;
    }
}

void OnlineArchive::written(quint64 ticket) {
    const auto it = std::find_if(m_waiting.begin(), m_waiting.end(),
                                 [ticket](const Waiting& w) { return w.ticket == ticket; });
    if (it == m_waiting.end())
        return;
    m_waiting.erase(it);
    if (m_finished && m_waiting.empty()) {
        removeJournal();
    } else if (m_waiting.empty()) {
        // Usually the chunk just cut: the journal keeps only the current one from here on.
        rebuildJournal();
    } else {
        // Several chunks came back at once (the archive was away): the journal is written
        // again at the next poll, not once for each of them.
        m_journalStale = true;
    }
}

void OnlineArchive::removeJournal() {
    // Deleted before the lock is released, so another program cannot take the lock while the file
    // is still there to recover.
    m_journal.remove();
    m_lock.unlock();
}

bool OnlineArchive::rebuildJournal() {
    std::vector<const OnlineBatch*> keep;
    // Waiting chunks come first and the current one last, which keeps the samples in recording
    // order.
    for (const Waiting& w : m_waiting)
        keep.push_back(&w.samples);
    keep.push_back(&m_chunks.current());
    if (!m_journal.restart(m_header, keep))
        return false;
    m_journalStale = false;
    // A finished recording appends nothing more, so the file need not stay open.
    if (m_finished)
        m_journal.close();
    return true;
}

QString onlineArchiveJournalPath(const QString& folder, const QString& recordingStart) {
    QString stem = recordingStart;
    // Windows allows no colon in a file name: "10:20:30" becomes "10-20-30".
    stem.replace(QLatin1Char(':'), QLatin1Char('-'));
    const QDir dir(folder);
    QString path = dir.filePath(kJournalPrefix + stem + kJournalSuffix);
    for (int n = 2; QFileInfo::exists(path); ++n)
        path = dir.filePath(
            QStringLiteral("%1%2 (%3)%4").arg(kJournalPrefix, stem).arg(n).arg(kJournalSuffix));
    return path;
}

QStringList onlineArchiveJournals(const QString& folder) {
    const QDir dir(folder);
    QStringList paths;
    // The pattern has to match the names built above. Lock files end in ".journal.lock" and so
    // stay out of the list.
    for (const QString& name : dir.entryList({kJournalPrefix + QLatin1Char('*') + kJournalSuffix},
                                             QDir::Files, QDir::Name))
        paths << dir.filePath(name);
    return paths;
}

QString onlineRecordingKey(const QString& recordingStart, const QString& title) {
    // The host name keeps recordings apart that share start and title on two computers. recover
    // takes the key from the journal instead of building it anew, so late chunks join the same
    // recording.
    return QStringLiteral("online %1 %2 %3").arg(recordingStart, archiveHostName(), title);
}

ArchiveSeries onlineChunkSeries(const OnlineRecordHeader& header, const QString& recordingStart,
                                const QString& recordingKey, const OnlineBatch& chunk) {
    DatasetView view;
    view.DataTitle = header.title;
    view.RecorderName = header.recorderName;
    view.ChannelCount = std::min(header.channels, kUsedChannels);
    view.ChannelInfo = header.channelInfo;
    view.SampleCount = chunk.count();
    view.SampleTime = chunk.times;
    view.SampleValue = chunk.values;
    ArchiveSeries series = seriesFromDataset(view, QStringLiteral("online"), recordingStart);
    // Set after the conversion, so that every chunk of the recording carries the same key.
    series.recording = recordingKey;
    return series;
}

} // namespace korvalo
