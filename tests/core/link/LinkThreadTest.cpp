// The link thread: one job at a time in posting order, results on the GUI thread, the poll's
// skip-if-busy, dropped results of destroyed windows, and shut-down.
#include "core/link/LinkThread.h"

#include <QSignalSpy>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>

namespace korvalo::test {
namespace {

// Runs small jobs on a real LinkThread from the GUI thread and checks what comes back. The first
// callback of a job works on the link thread, its return value goes to the second one, and
// progress values go to an optional third. Where a test needs the thread to be busy, a Gate holds
// the job in place. waitIdle() then runs the event loop until the busy flag drops, so delivered
// results are looked at only after it has returned.
constexpr int kWaitMs = 10000;

// Lets a job on the link thread wait until the test releases it.
class Gate {
public:
    void wait() {
        std::unique_lock lock(m_mutex);
        // The flag is set under the lock before notifying, so waitEntered() also returns when it
        // is called after the job got here.
        m_entered = true;
        m_changed.notify_all();
        // Waiting gives up the mutex, which is what lets open() take it. If open() came first, the
        // predicate already holds and the job passes straight through.
        m_changed.wait(lock, [this] { return m_open; });
    }
    void waitEntered() {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [this] { return m_entered; });
    }
    void open() {
        std::lock_guard lock(m_mutex);
        m_open = true;
        m_changed.notify_all();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    // Both flags only ever go from false to true, so a Gate serves for one hold and cannot be
    // closed again.
    bool m_entered = false;
    bool m_open = false;
};

// The early return matters: a spy sees only signals sent after it was made, so on an idle thread
// the wait would run into its time limit and report a failure.
bool waitIdle(LinkThread& thread) {
    if (!thread.busy())
        return true;
    QSignalSpy spy(&thread, &LinkThread::busyChanged);
    return spy.wait(kWaitMs) && !thread.busy();
}

TEST(LinkThread, RunsJobsOffTheGuiThreadInOrderAndDeliversOnIt) {
    LinkThread thread({});
    QObject receiver;
    QList<int> delivered;
    // Atomic because the jobs write it on the link thread; the delivered list needs no such care,
    // since only callbacks on the GUI thread touch it.
    std::atomic<bool> onGuiThread{false};
    for (int i = 0; i < 5; ++i) {
        thread.post<int>(
            &receiver,
            [i, &onGuiThread](LinkSession&, LinkJobContext&) {
                if (QThread::currentThread() == qApp->thread())
                    onGuiThread = true;
                return i * 10;
            },
            [&delivered](int value) {
                EXPECT_EQ(QThread::currentThread(), qApp->thread());
                delivered.append(value);
            });
    }
    EXPECT_TRUE(thread.busy());
    ASSERT_TRUE(waitIdle(thread));
    EXPECT_EQ(delivered, QList<int>({0, 10, 20, 30, 40}));
    EXPECT_FALSE(onGuiThread);
}

TEST(LinkThread, PollIsSkippedWhileAnotherJobRunsOrWaits) {
    LinkThread thread({});
    QObject receiver;
    Gate gate;
    int polls = 0;
    thread.post<int>(&receiver,
                     [&gate](LinkSession&, LinkJobContext&) {
                         gate.wait();
                         return 0;
                     },
                     {});
    // From here on the job is known to be running, not just queued, so the refusal below is down
    // to a busy thread.
    gate.waitEntered();
    EXPECT_FALSE(thread.postIfIdle<int>(
        &receiver, [](LinkSession&, LinkJobContext&) { return 1; }, [&polls](int) { ++polls; }));
    gate.open();
    ASSERT_TRUE(waitIdle(thread));
    // A skipped poll is dropped, not put off: had it been queued, it would have run once the gate
    // opened and the count would be 1.
    EXPECT_EQ(polls, 0);
    EXPECT_TRUE(thread.postIfIdle<int>(
        &receiver, [](LinkSession&, LinkJobContext&) { return 1; }, [&polls](int) { ++polls; }));
    ASSERT_TRUE(waitIdle(thread));
    EXPECT_EQ(polls, 1);
}

TEST(LinkThread, ProgressArrivesBeforeTheResult) {
    LinkThread thread({});
    QObject receiver;
    // Progress and result write to one list, so the final comparison also checks their order
    // relative to each other.
    QStringList events;
    thread.post<int>(
        &receiver,
        [](LinkSession&, LinkJobContext& context) {
            for (int p : {25, 50, 100})
                context.progress(p);
            return 7;
        },
        [&events](int r) { events << QStringLiteral("done %1").arg(r); },
        [&events](int p) { events << QString::number(p); });
    ASSERT_TRUE(waitIdle(thread));
    EXPECT_EQ(events, QStringList({"25", "50", "100", "done 7"}));
}

TEST(LinkThread, ResultOfADestroyedReceiverIsDroppedAndTheThreadGoesIdle) {
    LinkThread thread({});
    Gate gate;
    bool delivered = false;
    auto receiver = std::make_unique<QObject>();
    thread.post<int>(
        receiver.get(),
        [&gate](LinkSession&, LinkJobContext&) {
            gate.wait();
            return 1;
        },
        [&delivered](int) { delivered = true; });
    gate.waitEntered();
    receiver.reset(); // the window closed while its job ran
    gate.open();
    ASSERT_TRUE(waitIdle(thread));
    EXPECT_FALSE(delivered);
}

TEST(LinkThread, ShutdownAsksTheRunningJobToStopAndRefusesLaterJobs) {
    // The empty factory is spelled out with its type because make_unique cannot forward a bare
    // pair of braces. The jobs ignore their session, so no line is needed.
    auto thread = std::make_unique<LinkThread>(LinkSession::LineFactory{});
    QObject receiver;
    Gate gate;
    std::atomic<bool> sawCancel{false};
    thread->post<int>(&receiver,
                      [&](LinkSession&, LinkJobContext& context) {
                          gate.wait();
                          // Only a cancel request ends this loop, so shutdown() has to raise one
                          // or it would wait for this job forever.
                          while (!context.cancelled())
                              QThread::msleep(1);
                          sawCancel = true;
                          return 0;
                      },
                      {});
    gate.waitEntered();
    // The gate has to open before shutdown(), which blocks this thread until the job ends; nobody
    // would be left to open it afterwards.
    gate.open();
    thread->shutdown(); // returns only once the job has ended
    EXPECT_TRUE(sawCancel);
    EXPECT_FALSE(thread->busy());
    bool ran = false;
    thread->post<int>(&receiver,
                      [&ran](LinkSession&, LinkJobContext&) {
                          ran = true;
                          return 0;
                      },
                      {});
    EXPECT_FALSE(thread->busy());
    // The thread object is destroyed before the flag is read, so a job accepted by mistake has no
    // later chance to run unnoticed.
    thread.reset();
    EXPECT_FALSE(ran);
}

} // namespace
} // namespace korvalo::test
