#pragma once

#include "core/link/LinkSession.h"
#include "recorder/SimDevice.h"
#include "recorder/SimLine.h"
#include "recorder/SimRecorder.h"
#include "recorder/VirtualClock.h"

#include <QHash>

#include <atomic>
#include <memory>

namespace korvalo::test {

// Simulated recorders behind device paths, opened by a line factory as the link thread does.
// The virtual clock makes every timeout free; it is used by the link thread only while a job
// runs, so tests read it (and the recorders) only between jobs.
class SimPorts {
public:
    struct Port {
        std::unique_ptr<sim::SimRecorder> recorder;
        std::unique_ptr<sim::SimDevice> device;
        int opens = 0;
        std::atomic<int> openLines{0};     // lines of this port not yet closed
        std::atomic<int> modemLinesOff{0}; // closes that switched RTS and DTR off first
    };

    // A recorder on devicePath.
    sim::SimDevice& add(const QString& devicePath, const sim::SimRecorderConfig& config = {});
    // devicePath exists but refuses to open with this error.
    void refuse(const QString& devicePath, const LineOpenError& error);

    Port* port(const QString& devicePath);
    sim::SimRecorder& recorder(const QString& devicePath) { return *port(devicePath)->recorder; }
    sim::SimDevice& device(const QString& devicePath) { return *port(devicePath)->device; }
    int opens(const QString& devicePath);
    int openLines(const QString& devicePath) { return port(devicePath)->openLines; }

    LinkSession::LineFactory factory();
    sim::VirtualClock& clock() { return m_clock; }

private:
    QHash<QString, std::shared_ptr<Port>> m_ports;
    QHash<QString, LineOpenError> m_refused;
    QHash<QString, int> m_refusedOpens;
    sim::VirtualClock m_clock;
};

// The frame codes a device received, in order ("00 00 02 08 0a 0a").
QList<int> requestCodes(const sim::SimDevice& device);

} // namespace korvalo::test
