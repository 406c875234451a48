#pragma once

// One background thread that runs blocking jobs (a curl transfer, a program) one after the
// other, so that the monitor's loop never waits for a slow server. Jobs of one worker finish in
// the order they were posted.

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace korvalo::notify {

class SerialWorker {
public:
    // The job polls `stopping` to give up early when the worker is destroyed.
    using Job = std::function<void(const std::atomic<bool>& stopping)>;

    SerialWorker();
    // Asks the running job to stop, drops the waiting ones and joins the thread.
    ~SerialWorker();
    SerialWorker(const SerialWorker&) = delete;
    SerialWorker& operator=(const SerialWorker&) = delete;

    void post(Job job);

private:
    void run();

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<Job> m_jobs;
    std::atomic<bool> m_stopping{false};
    std::thread m_thread;
};

} // namespace korvalo::notify
