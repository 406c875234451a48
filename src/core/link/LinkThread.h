#pragma once

#include "core/link/LinkSession.h"

#include <QObject>
#include <QPointer>

#include <atomic>
#include <functional>
#include <memory>

class QThread;

namespace korvalo {

// What a running job may tell the GUI while it runs, and whether it should stop early.
// Used from the link thread only.
class LinkJobContext {
public:
    // Delivers a progress value to the job's progress callback on the GUI thread (queued).
    void progress(int value);
    // True once the application shuts down; long jobs should end at the next step.
    bool cancelled() const;

private:
    friend class LinkThread;
    std::function<void(int)> m_progress;
    const std::atomic<bool>* m_cancel = nullptr;
};

// The one thread that owns the serial port. It runs one job at a time, in the order posted;
// results and progress come back on the GUI thread. A job is a callable that runs on the link
// thread with the session; it must not touch user() or any widget: everything it needs from the
// windows is captured by value when it is posted.
class LinkThread : public QObject {
    Q_OBJECT
public:
    explicit LinkThread(LinkSession::LineFactory factory, LinkClock& clock = steadyLinkClock(),
                        QObject* parent = nullptr);
    ~LinkThread() override; // runs shutdown()

    template <class Result> using Job = std::function<Result(LinkSession&, LinkJobContext&)>;

    // Queues a job behind the ones already waiting. done(result) runs on the GUI thread when
    // the job ends, unless receiver has been destroyed by then (its result is then dropped).
    // progress(value) runs on the GUI thread for each LinkJobContext::progress() call.
    template <class Result>
    void post(QObject* receiver, Job<Result> job, std::function<void(Result)> done,
              std::function<void(int)> progress = {});

    // As post(), but only when no job is running or waiting; returns false (and posts nothing)
    // otherwise. For the live poll: a tick that comes due while a job runs is skipped.
    template <class Result>
    bool postIfIdle(QObject* receiver, Job<Result> job, std::function<void(Result)> done,
                    std::function<void(int)> progress = {});

    // True from the moment a job is posted until the result of the last one is delivered.
    bool busy() const { return m_pending > 0; }
    // False after shutdown(): posts are dropped from then on.
    bool running() const { return !m_stopped; }

    // Waits for the jobs already posted (long ones are asked to stop), then closes the port
    // (RTS and DTR off) and ends the thread. Later posts are dropped. Blocks the caller.
    void shutdown();

    // Runs fn on the link thread and waits for it; for shut-down and tests only.
    void runBlocking(const std::function<void(LinkSession&)>& fn);

signals:
    void busyChanged(bool busy);

private:
    using Delivery = std::function<void()>;
    using ErasedJob = std::function<Delivery(LinkSession&, LinkJobContext&)>;

    void postErased(QObject* receiver, ErasedJob job, std::function<void(int)> progress);
    void delivered();

    QThread* m_thread = nullptr;
    QObject* m_worker = nullptr; // lives on m_thread, owns nothing but the session
    std::unique_ptr<LinkSession> m_session;
    std::atomic<bool> m_cancel{false};
    bool m_stopped = false;
    int m_pending = 0;
};

template <class Result>
void LinkThread::post(QObject* receiver, Job<Result> job, std::function<void(Result)> done,
                      std::function<void(int)> progress) {
    QPointer<QObject> guard(receiver);
    ErasedJob erased = [job = std::move(job), done = std::move(done),
                        guard](LinkSession& session, LinkJobContext& context) -> Delivery {
        auto result = std::make_shared<Result>(job(session, context));
        return [done, guard, result] {
            if (guard && done)
                done(std::move(*result));
        };
    };
    postErased(receiver, std::move(erased), std::move(progress));
}

template <class Result>
bool LinkThread::postIfIdle(QObject* receiver, Job<Result> job, std::function<void(Result)> done,
                            std::function<void(int)> progress) {
    if (busy() || m_stopped)
        return false;
    post<Result>(receiver, std::move(job), std::move(done), std::move(progress));
    return true;
}

} // namespace korvalo
