#pragma once

#include "core/link/PacketExchange.h"
#include "recorder/SimDevice.h"
#include "recorder/SimLine.h"
#include "recorder/SimRecorder.h"
#include "recorder/VirtualClock.h"

namespace korvalo::testing {

inline QDateTime fixedNow() {
    return QDateTime(QDate(2006, 5, 7), QTime(10, 0, 0));
}

// A simulated recorder on an in-process line, with an exchange session on a virtual clock.
struct SimRig {
    explicit SimRig(const sim::SimRecorderConfig& config = {})
        : recorder(config, fixedNow()), device(recorder), line(device, clock),
          session(&line, clock) {
        device.setWallClock([] { return fixedNow(); });
    }

    sim::VirtualClock clock;
    sim::SimRecorder recorder;
    sim::SimDevice device;
    sim::SimLine line;
    PacketSession session;
};

} // namespace korvalo::testing
