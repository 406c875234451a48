/*
 * Runs jobs on one worker thread through Qt's event queues. post() wraps a typed job, postErased()
 * queues it to m_worker, and the result travels back as a queued call to the thread this object
 * lives in. m_pending and m_stopped are plain members, so posting and shutdown() belong on that
 * thread; m_cancel is atomic because jobs read it from the other side.
 */
#include "core/link/LinkThread.h"

#include <QThread>

namespace korvalo {

void LinkJobContext::progress(int value) {
    if (m_progress)
        m_progress(value);
}

bool LinkJobContext::cancelled() const {
    return m_cancel && m_cancel->load();
}

LinkThread::LinkThread(LinkSession::LineFactory factory, LinkClock& clock, QObject* parent)
    : QObject(parent), m_session(std::make_unique<LinkSession>(std::move(factory), clock)) {
    m_thread = new QThread;
    m_thread->setObjectName(QStringLiteral("LinkThread"));
    // Created without a parent, because moveToThread() refuses an object that has one.
    m_worker = new QObject;
    m_worker->moveToThread(m_thread);
    connect(m_thread, &QThread::finished, m_worker, &QObject::deleteLater);
    m_thread->start();
}

LinkThread::~LinkThread() {
    shutdown();
    delete m_thread;
}

void LinkThread::postErased(QObject* receiver, ErasedJob job, std::function<void(int)> progress) {
    if (m_stopped)
        return;
    // Only the step from 0 to 1 emits, so three posts in a row give one busyChanged(true).
    if (m_pending++ == 0)
        emit busyChanged(true);
    QPointer<QObject> guard(receiver);
    QPointer<LinkThread> self(this);
    LinkSession* session = m_session.get();
    const std::atomic<bool>* cancel = &m_cancel;
    QMetaObject::invokeMethod(
        m_worker,
        [this, self, guard, session, cancel, job = std::move(job), progress = std::move(progress)] {
            LinkJobContext context;
            context.m_cancel = cancel;
            if (progress) {
                context.m_progress = [this, self, guard, progress](int value) {
                    QMetaObject::invokeMethod(
                        this,
                        [self, guard, progress, value] {
                            if (self && guard)
                                progress(value);
                        },
                        Qt::QueuedConnection);
                };
            }
            Delivery deliver = job(*session, context);
            QMetaObject::invokeMethod(
                this,
                [this, deliver = std::move(deliver)] {
                    // Counted down before the callback runs, so a callback of the last job can
                    // itself use postIfIdle().
                    delivered();
                    deliver();
                },
                Qt::QueuedConnection);
        },
        Qt::QueuedConnection);
}

void LinkThread::delivered() {
    // shutdown() zeroes the count while results may still be queued; the first test keeps those
    // from driving it below 0.
    if (m_pending > 0 && --m_pending == 0)
        emit busyChanged(false);
}

void LinkThread::runBlocking(const std::function<void(LinkSession&)>& fn) {
    if (!m_thread->isRunning())
        return;
    LinkSession* session = m_session.get();
    // Capturing fn by reference works because the call blocks until fn has run. Called from the
    // link thread itself, it would deadlock.
    QMetaObject::invokeMethod(
        m_worker, [&fn, session] { fn(*session); }, Qt::BlockingQueuedConnection);
}

void LinkThread::shutdown() {
    if (m_stopped)
        return;
    m_stopped = true;
    // Set before the blocking call below, so a long job that polls cancelled() can end early and
    // not hold up the wait.
    m_cancel = true;
    // Queued behind the waiting jobs, so the port closes after the last of them.
    runBlocking([](LinkSession& session) { session.close(); });
    m_thread->quit();
    m_thread->wait();
    m_pending = 0;
}

} // namespace korvalo
