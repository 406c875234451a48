#pragma once

#include <chrono>

namespace korvalo {

// The time source of the packet exchange: a clock that never jumps and a pause. The real one
// sleeps; tests hand in a virtual clock so that timeouts cost no wall time.
class LinkClock {
public:
    using time_point = std::chrono::steady_clock::time_point;

    virtual ~LinkClock() = default;
    virtual time_point now() = 0;
    virtual void pause(std::chrono::microseconds duration) = 0;
};

// The monotonic wall clock (std::chrono::steady_clock) with a real sleep.
LinkClock& steadyLinkClock();

} // namespace korvalo
