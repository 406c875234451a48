#include "core/archive/ArchiveWriter.h"

#include "core/archive/Archive.h"

#include <QTimer>

#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <utility>

namespace korvalo {

// Lives in the writer's thread; every member is touched only there.
class ArchiveWriterWorker : public QObject {
public:
    using OpenHook = ArchiveWriter::OpenHook;

    ArchiveWriterWorker(ArchiveWriter& front, ArchiveTarget target)
        : m_front(front), m_target(std::move(target)), m_retry(this) {
        m_retry.setSingleShot(true);
        m_retry.setInterval(kArchiveRetryInterval);
        connect(&m_retry, &QTimer::timeout, this, [this] { drain(); });
    }

    struct Job {
        std::optional<ArchiveSeries> series;
        QString kind;
        QJsonObject details;
        quint64 ticket = 0;
    };

    void add(Job job) {
        m_queue.push_back(std::move(job));
        // While the archive is failing, new items wait for the next retry.
        if (!m_failing)
            drain();
    }

    void addLatest(LatestPoll poll) {
        // Polls that come faster than they are written replace each other: only the newest of
        // each recorder matters, and it goes once the queue has been drained.
        m_latest[{poll.recorderType, poll.title}] = std::move(poll);
        if (m_failing || m_latestPosted)
            return;
        m_latestPosted = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                m_latestPosted = false;
                drain();
            },
            Qt::QueuedConnection);
    }

    void drain() {
        if (m_queue.empty() && m_latest.empty())
            return;
        if (!m_archive || m_archive->state() != ArchiveState::Ready) {
            m_archive = std::make_unique<Archive>(m_target);
            m_archive->open();
            if (m_hook)
                m_hook(*m_archive);
            if (m_archive->state() != ArchiveState::Ready)
                return failure();
        }
        while (!m_queue.empty()) {
            Job& job = m_queue.front();
            if (job.series) {
                const std::optional<ImportReport> report = m_archive->importSeries(*job.series);
                if (!report)
                    return failure();
                emit m_front.written(job.series->source, report->seriesId, report->stored,
                                     report->duplicates, report->conflicts);
                emit m_front.seriesWritten(job.ticket);
            } else if (!m_archive->appendAudit(job.kind, job.details)) {
                return failure();
            }
            m_queue.pop_front();
        }
        while (!m_latest.empty()) {
            if (!m_archive->storeLatestPoll(m_latest.begin()->second))
                return failure();
            m_latest.erase(m_latest.begin());
        }
        if (m_failing) {
            m_failing = false;
            emit m_front.recovered();
        }
    }

    // What waits, unless the archive is failing (the retry tries it then).
    void tryWaiting() {
        if (!m_failing)
            drain();
    }

    void close() {
        m_retry.stop();
        m_failing = false;
        drain();
        // A last attempt that failed started the retry again: stopped here, in the timer's
        // own thread, since the worker is deleted from another.
        m_retry.stop();
        m_archive.reset();
    }

    OpenHook m_hook;
    QTimer& retryTimer() { return m_retry; }

private:
    void failure() {
        m_failing = true;
        const QString message = m_archive ? m_archive->errorText() : QString();
        // A new connection is made for the next try: the server may have restarted.
        m_archive.reset();
        emit m_front.failed(message, static_cast<int>(m_queue.size() + m_latest.size()));
        m_retry.start();
    }

    ArchiveWriter& m_front;
    ArchiveTarget m_target;
    QTimer m_retry;
    std::unique_ptr<Archive> m_archive;
    std::deque<Job> m_queue;
    std::map<std::pair<QString, QString>, LatestPoll> m_latest; // by type name and title
    bool m_failing = false;
    bool m_latestPosted = false;
};

ArchiveWriter::ArchiveWriter(ArchiveTarget target, QObject* parent)
    : QObject(parent), m_target(std::move(target)),
      m_worker(new ArchiveWriterWorker(*this, m_target)) {
    m_thread.setObjectName(QStringLiteral("archive writer"));
    m_worker->moveToThread(&m_thread);
    m_thread.start();
}

ArchiveWriter::~ArchiveWriter() {
    QMetaObject::invokeMethod(
        m_worker, [worker = m_worker] { worker->close(); }, Qt::BlockingQueuedConnection);
    m_thread.quit();
    m_thread.wait();
    delete m_worker;
}

void ArchiveWriter::setOpenHook(OpenHook hook) {
    QMetaObject::invokeMethod(
        m_worker, [worker = m_worker, hook = std::move(hook)] { worker->m_hook = hook; });
}

void ArchiveWriter::setRetryInterval(std::chrono::milliseconds interval) {
    QMetaObject::invokeMethod(
        m_worker, [worker = m_worker, interval] { worker->retryTimer().setInterval(interval); });
}

quint64 ArchiveWriter::submit(ArchiveSeries series) {
    const quint64 ticket = ++m_lastTicket;
    QMetaObject::invokeMethod(m_worker,
                              [worker = m_worker, series = std::move(series), ticket]() mutable {
                                  worker->add({std::move(series), {}, {}, ticket});
                              });
    return ticket;
}

void ArchiveWriter::submitLatest(LatestPoll poll) {
    QMetaObject::invokeMethod(m_worker, [worker = m_worker, poll = std::move(poll)]() mutable {
        worker->addLatest(std::move(poll));
    });
}

void ArchiveWriter::submitAudit(const QString& kind, const QJsonObject& details) {
    QMetaObject::invokeMethod(m_worker, [worker = m_worker, kind, details] {
        worker->add({std::nullopt, kind, details, 0});
    });
}

void ArchiveWriter::waitUntilTried() {
    // The writer's thread handles what it is handed in order, and each item is tried as it is
    // handed (a newest poll at the latest here), so this returns once every earlier one has
    // been.
    QMetaObject::invokeMethod(
        m_worker, [worker = m_worker] { worker->tryWaiting(); }, Qt::BlockingQueuedConnection);
}

} // namespace korvalo
