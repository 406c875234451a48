#pragma once

// Ends the test program with a failure when a step blocks longer than it may, so a call that
// hangs (a blocking open, say) fails the test rather than stalling the whole run.

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

namespace korvalo::testing {

class Watchdog {
public:
    Watchdog(std::string step, std::chrono::milliseconds limit)
        : m_thread([this, step = std::move(step), limit] {
              std::unique_lock lock(m_mutex);
              if (!m_done.wait_for(lock, limit, [this] { return m_finished; })) {
                  std::fprintf(stderr, "FAILED: %s blocked for more than %lld ms\n", step.c_str(),
                               static_cast<long long>(limit.count()));
                  std::fflush(stderr);
                  std::_Exit(1);
              }
          }) {}
    ~Watchdog() {
        {
            const std::lock_guard lock(m_mutex);
            m_finished = true;
        }
        m_done.notify_one();
        m_thread.join();
    }
    Watchdog(const Watchdog&) = delete;
    Watchdog& operator=(const Watchdog&) = delete;

private:
    std::mutex m_mutex;
    std::condition_variable m_done;
    bool m_finished = false;
    std::thread m_thread; // last: it starts once the members it uses exist
};

} // namespace korvalo::testing
