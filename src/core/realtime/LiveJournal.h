#pragma once

#include "core/realtime/LiveRecordFiles.h"

#include <QFile>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace korvalo {

// An append-only record of the live samples not yet in an online-record file (or, for the
// archive's journal, not yet in the archive), one line per sample, flushed to the disk after
// each, so that a crash or a power loss costs none of them.
class LiveJournal {
public:
    explicit LiveJournal(QString path) : m_path(std::move(path)) {}

    // An archive's journal also names its recording: when it began and the archive's key.
    void setRecording(const QString& start, const QString& key) {
        m_recordingStart = start;
        m_recordingKey = key;
    }

    static QString pathIn(const QString& folder);
    QString path() const { return m_path; }

    // Replaces the journal by one holding the header and the batches' samples, then keeps it
    // open for appending.
    bool restart(const OnlineRecordHeader& header, const std::vector<const OnlineBatch*>& keep);
    bool isOpen() const { return m_file.isOpen(); }
    bool append(const QString& time, const LiveValues& values);
    // Stops appending; the file stays as it is.
    void close() { m_file.close(); }
    // Whether each appended sample is synced to the disk (on by default). Tests and benchmarks
    // that add tens of thousands of samples switch it off.
    void setSyncToDisk(bool sync) { m_syncToDisk = sync; }
    // Closes and deletes the journal.
    void remove();

    struct Contents {
        OnlineRecordHeader header;
        OnlineBatch samples;
        int droppedLines = 0;   // a torn last line
        QString recordingStart; // an archive's journal only
        QString recordingKey;
    };
    // Reads a journal; nothing when there is none or it has no valid header.
    static std::optional<Contents> read(const QString& path);

private:
    QString m_path;
    QString m_recordingStart;
    QString m_recordingKey;
    QFile m_file;
    int m_channels = 0;
    bool m_syncToDisk = true;
};

// What turning a left-over journal into online-record files did.
struct JournalRecovery {
    QStringList files; // written
    QString error;     // empty when all went well (the journal is then gone)
    int samples = 0;
    // A journal that could not be read: where it was set aside, or empty when it could not be
    // renamed either (it is then left where it is).
    bool unreadable = false;
    QString setAsidePath;
};

// At start-up: a journal left in folder becomes online-record files (at most 15000 samples
// each, named from each file's first sample), then it is deleted. Nothing happens without one,
// nor with one of 0 bytes or without a sample (it is deleted). One that cannot be read is
// renamed to "online-record.journal.unreadable-YYYY-MM-DD HH-MM-SS" (localNow), so that it is
// reported once and kept for whoever wants to look at it. A file whose first sample has no time
// text is named from localNow too.
std::optional<JournalRecovery>
recoverLiveJournal(const QString& folder, const QDateTime& localNow = QDateTime::currentDateTime());

} // namespace korvalo
