/*
 * Supplies the link's real time source as one shared object.
 */
#include "core/link/LinkClock.h"

#include <thread>

namespace korvalo {

namespace {

class SteadyLinkClock final : public LinkClock {
public:
    time_point now() override { return std::chrono::steady_clock::now(); }
    void pause(std::chrono::microseconds duration) override {
        // Zero or negative durations return at once.
        if (duration.count() > 0)
            std::this_thread::sleep_for(duration);
    }
};

} // namespace

LinkClock& steadyLinkClock() {
    // Created on the first call and reused afterwards.
    static SteadyLinkClock clock;
    return clock;
}

} // namespace korvalo
