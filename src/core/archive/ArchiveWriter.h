#pragma once

// Writes to the archive on a thread of its own, so that neither the windows nor the link ever
// wait for a disk or a server. What cannot be written is kept, reported, and tried again
// every minute for the rest of the session.

#include "core/archive/Archive.h"
#include "core/archive/ArchiveSeries.h"
#include "core/archive/ArchiveTarget.h"

#include <QJsonObject>
#include <QObject>
#include <QThread>

#include <chrono>
#include <functional>

namespace korvalo {

class Archive;
class ArchiveWriterWorker;

inline constexpr auto kArchiveRetryInterval = std::chrono::seconds{60};

class ArchiveWriter : public QObject {
    Q_OBJECT
public:
    // Runs in the writer's thread after each connection is made (tests use it to make the
    // database refuse writes).
    using OpenHook = std::function<void(Archive&)>;

    explicit ArchiveWriter(ArchiveTarget target, QObject* parent = nullptr);
    // Makes one last attempt at what is still waiting, then stops the thread.
    ~ArchiveWriter() override;

    void setOpenHook(OpenHook hook);
    void setRetryInterval(std::chrono::milliseconds interval);
    const ArchiveTarget& target() const { return m_target; }

    // Queue a series or an audit entry; returns at once. A series' ticket comes back with
    // seriesWritten once it is in the archive.
    quint64 submit(ArchiveSeries series);
    void submitAudit(const QString& kind, const QJsonObject& details);
    // A recorder's newest poll: only the newest of each recorder is written, after whatever
    // else waits; one still waiting is replaced.
    void submitLatest(LatestPoll poll);
    // Blocks until the writer has tried everything submitted before the call: written, or
    // failed and waiting for the retry. Tests read the archive after it; windows never wait.
    void waitUntilTried();

signals:
    void written(const QString& source, qint64 seriesId, int stored, int duplicates, int conflicts);
    // The series of that ticket is in the archive.
    void seriesWritten(quint64 ticket);
    // The archive refused a write or could not be reached; unwritten items are waiting.
    void failed(const QString& message, int unwritten);
    // Everything that waited has been written.
    void recovered();

private:
    ArchiveTarget m_target;
    QThread m_thread;
    ArchiveWriterWorker* m_worker = nullptr;
    quint64 m_lastTicket = 0;
};

} // namespace korvalo
