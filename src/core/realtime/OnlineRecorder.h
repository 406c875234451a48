#pragma once

#include "core/realtime/LiveJournal.h"
#include "core/realtime/LiveRecordFiles.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <vector>

namespace korvalo {

// Polls per online-record file.
inline constexpr int kOnlineRecordBatch = 15000;
// Samples between two tries to create a journal that could not be created.
inline constexpr int kJournalRetryEvery = 100;

// Collects the polled samples into online-record files so that each sample lands in exactly
// one file: the samples since the last file form the current batch, mirrored in the journal;
// a batch whose file could not be written waits in memory (and in the journal) for the next try.
class OnlineRecorder {
public:
    explicit OnlineRecorder(QString folder);
    ~OnlineRecorder();

    QString folder() const { return m_folder; }
    // Samples in the current batch (RecordLen).
    int recordLen() const { return m_current.count(); }
    // Samples waiting in batches whose file failed.
    int waitingSamples() const;
    void setJournalSyncToDisk(bool sync) { m_journal.setSyncToDisk(sync); }

    // Adds a sample; false when the journal could not take it (the sample is still kept).
    bool add(const OnlineRecordHeader& header, const QString& time, const LiveValues& values);

    struct WriteReport {
        QStringList written;
        QStringList failed; // paths that could not be written
        bool ok() const { return failed.isEmpty(); }
    };
    // Closes the current batch and writes every batch still without its file, oldest first,
    // each named from localNow. Nothing is written when there is nothing to write.
    WriteReport writeFiles(const OnlineRecordHeader& header, const QDateTime& localNow);

private:
    QString m_folder;
    LiveJournal m_journal;
    OnlineBatch m_current;
    std::vector<OnlineBatch> m_waiting;
    int m_journalFailures = 0; // samples since the journal could last not be created
};

} // namespace korvalo
