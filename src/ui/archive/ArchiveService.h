#pragma once

// The application's archive: what the windows hand it goes to the writer thread, and what the
// writer cannot write is reported on status panel 1 (and in the warn list while the real-time
// window is open) and retried every minute. Nothing here ever waits for the database.

#include "core/archive/ArchiveTarget.h"
#include "core/archive/OutputStamp.h"
#include "core/files/DataFile.h"
#include "core/realtime/LiveBuffer.h"
#include "core/realtime/LiveRecordFiles.h"
#include "core/report/ReportSource.h"

#include <QJsonObject>
#include <QObject>

#include <functional>
#include <memory>
#include <vector>

namespace korvalo {

class ArchiveWriter;
class OnlineArchive;
struct ArchiveSeries;
struct DownloadedDataset;
struct DownloadPort;
class frmmdi;

class ArchiveService : public QObject {
    Q_OBJECT
public:
    explicit ArchiveService(frmmdi& main, std::function<ArchiveTargetChoice()> chooseTarget);
    ~ArchiveService() override;

    // "Archive Downloads(&A)": off keeps everything out of the archive for the session.
    bool enabled() const { return m_enabled; }
    void setEnabled(bool enabled);
    // The archive in use, or why there is none.
    ArchiveTargetChoice target() const;

    // A finished download: its series and its download entry, as korvalo-cli download writes
    // them.
    void archiveDownload(const DownloadedDataset& dataset, const DownloadPort& port);
    // A file opened into the dataset or saved from it; kind names the audit entry ("opened",
    // "saved") when the archive holds its records already.
    void archiveFile(const DatasetView& dataset, const QString& path, const QString& kind);
    // One polled sample of the online recording that began at recordingStart: its values are
    // the recorder's newest at once; the samples go in one series per chunk of
    // recording_chunk_minutes, kept until then in a journal in folder.
    void archiveOnlineSample(const QString& folder, const OnlineRecordHeader& header,
                             const QString& recordingStart, const QString& time,
                             const LiveValues& values);
    // A poll that failed: the chunk still ends at its time.
    void onlinePollFailed(const QString& recordingStart, const QString& now);
    // The recording ends (Unlink, close): the chunk so far goes in too.
    void endOnlineRecording(const QString& recordingStart);
    // At start-up: the samples of recordings a crash interrupted, from their journals in
    // folder. Returns how many samples were handed to the archive.
    int recoverOnlineRecordings(const QString& folder);
    // Whether each journal sample is synced to the disk (on unless a test says otherwise).
    void setJournalSyncToDisk(bool sync) { m_journalSyncToDisk = sync; }
    void audit(const QString& kind, const QJsonObject& details);

    // The stamp for a printout or an export of this dataset: with the archive's
    // stamp_outputs=true and the data in the archive, its SHA-256 and the chain head, read on
    // a connection of its own for the moment of the look-up. The writer is let finish first,
    // so a file opened a moment ago counts as archived. A failed look-up is said on panel 1.
    OutputStamp outputStamp(const DatasetView& dataset);
    // Where a release report of this dataset stands in the archive: the recorder's range when
    // it was read out of the archive, else the series holding its records, if any; after the
    // writer has tried what it was handed. A failed look-up is said on panel 1.
    report::ReportSource reportSource(const DatasetView& dataset);
    // The dataset was just read out of the archive (a range of a recorder's samples).
    void noteOpenedFromArchive(const DatasetView& dataset);

    // Blocks until the writer has tried everything handed to it so far (at once when there is
    // no writer); tests read the archive after it.
    void waitUntilTried();

    // The last failure's text, empty once everything waiting was written.
    QString problem() const { return m_problem; }

signals:
    // The archive could not be written; text is what panel 1 shows.
    void failed(const QString& text);

private:
    ArchiveWriter* writer();
    void submit(ArchiveSeries series);
    void report(const QString& text);
    void showProblemAgain();
    OnlineArchive* recording(const QString& recordingStart);
    void chunkWritten(quint64 ticket);

    frmmdi& m_main;
    std::function<ArchiveTargetChoice()> m_chooseTarget;
    std::unique_ptr<ArchiveWriter> m_writer;
    bool m_enabled = true;
    bool m_targetRefused = false;
    bool m_closing = false;
    QString m_problem;
    int m_chunkMinutes = 0;
    bool m_journalSyncToDisk = true;
    // Recordings with polls not yet in the archive: the open one and any that ended or were
    // recovered and wait for the writer.
    std::vector<std::unique_ptr<OnlineArchive>> m_online;
    QString m_openedFromArchive; // the SHA-256 of the range opened from the archive
};

} // namespace korvalo
