#pragma once

#include "core/link/LinkClock.h"

namespace korvalo::sim {

// A link clock that only moves when someone pauses or waits on it: timeouts cost no wall time
// and timings in tests are exact.
class VirtualClock final : public LinkClock {
public:
    time_point now() override { return m_now; }
    void pause(std::chrono::microseconds duration) override {
        if (duration.count() > 0)
            m_now += duration;
    }
    void advanceTo(time_point at) {
        if (at > m_now)
            m_now = at;
    }

private:
    time_point m_now{};
};

} // namespace korvalo::sim
