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

    // What the journal holds once a sample was added (the sample is kept in memory either way).
    enum class JournalState {
        Holds,      // every sample in no file is in the journal
        Failing,    // the journal cannot be written: samples since memoryOnlySince() are not in it
        HoldsAgain, // a rebuild succeeded after failing: the journal holds them all again
    };
    JournalState add(const OnlineRecordHeader& header, const QString& time,
                     const LiveValues& values);

    // Whether the journal holds every sample that is in no file.
    bool journalHoldsAll() const { return m_memoryOnlySince.isEmpty(); }
    // The time of the first sample the journal does not hold; empty when it holds them all.
    QString memoryOnlySince() const { return m_memoryOnlySince; }
    // Samples in no online-record file (the current batch and the waiting ones), and the time of
    // the oldest of them.
    int unsavedSamples() const { return recordLen() + waitingSamples(); }
    QString firstUnsavedTime() const;

    struct WriteReport {
        QStringList written;
        QStringList failed; // paths that could not be written
        bool ok() const { return failed.isEmpty(); }
    };
    // Closes the current batch and writes every batch still without its file, oldest first,
    // each named from localNow. Nothing is written when there is nothing to write.
    WriteReport writeFiles(const OnlineRecordHeader& header, const QDateTime& localNow);
    // The same into another folder (the operator's choice when the usual one cannot take them).
    WriteReport writeFilesTo(const QString& folder, const OnlineRecordHeader& header,
                             const QDateTime& localNow);
    // Forgets the samples that are in no file and deletes the journal.
    void dropUnsaved();

private:
    QString m_folder;
    LiveJournal m_journal;
    OnlineBatch m_current;
    std::vector<OnlineBatch> m_waiting;
    void journalFailed(const QString& firstMissing);
    bool rebuildJournal(const OnlineRecordHeader& header);

    int m_journalFailures = 0; // samples since the journal could last not be written
    QString m_memoryOnlySince;
};

} // namespace korvalo
