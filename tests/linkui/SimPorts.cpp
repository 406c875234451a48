/*
 * Stands simulated recorders in for serial ports: each device path leads to a recorder and its
 * device, and the factory's callable opens a line onto that device or reports why it cannot. Opens
 * are counted per path, refused ones included, so a test can see which ports were tried.
 */
#include "SimPorts.h"

namespace korvalo::test {

sim::SimDevice& SimPorts::add(const QString& devicePath, const sim::SimRecorderConfig& config) {
    auto port = std::make_shared<Port>();
    port->recorder = std::make_unique<sim::SimRecorder>(config);
    // The device is built on the recorder, so the recorder has to exist first.
    port->device = std::make_unique<sim::SimDevice>(*port->recorder);
    m_ports.insert(devicePath, port);
    return *port->device;
}

void SimPorts::refuse(const QString& devicePath, const LineOpenError& error) {
    m_refused.insert(devicePath, error);
}

SimPorts::Port* SimPorts::port(const QString& devicePath) {
    auto it = m_ports.find(devicePath);
    return it == m_ports.end() ? nullptr : it->get();
}

int SimPorts::opens(const QString& devicePath) {
    if (Port* p = port(devicePath))
        return p->opens;
    // Without a device the count is that of refused opens, 0 for a path never tried.
    return m_refusedOpens.value(devicePath);
}

LinkSession::LineFactory SimPorts::factory() {
    // The callable captures this object, which must outlive each session using it.
    return [this](const QString& devicePath, LineOpenError& error) -> std::unique_ptr<SerialLine> {
        // A refusal wins over a device added under the same path.
        if (m_refused.contains(devicePath)) {
            ++m_refusedOpens[devicePath];
            error = m_refused.value(devicePath);
            return nullptr;
        }
        Port* p = port(devicePath);
        if (!p) {
            error.message = devicePath + QStringLiteral(": No such file or directory");
            return nullptr;
        }
        ++p->opens;
        return std::make_unique<sim::SimLine>(*p->device, m_clock);
    };
}

QList<int> requestCodes(const sim::SimDevice& device) {
    QList<int> codes;
    for (const QByteArray& frame : device.requests())
        codes.append(static_cast<uint8_t>(frame[0]));
    return codes;
}

} // namespace korvalo::test
