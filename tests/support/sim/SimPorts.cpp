/*
 * Stands in for the serial ports of a link session: device paths lead to simulated recorders, and
 * the factory opens a line to one or fills in an error. Each line notes its opening and closing in
 * the Port record, which outlasts it, so a test can read the counts afterwards and a reopened path
 * reaches the same device. The factory and its lines refer back to the SimPorts object, which must
 * outlive them.
 */
#include "support/sim/SimPorts.h"

namespace korvalo::test {

namespace {

// A simulated line that tells its port when it closes and whether RTS and DTR went off first.
class TrackedLine final : public SerialLine {
public:
    TrackedLine(SimPorts::Port& port, sim::SimDevice& device, LinkClock& clock)
        : m_port(port), m_line(device, clock) {
        ++m_port.openLines;
    }
    // Only the last setModemLines call counts. Both flags start true, so a line closed without
    // such a call does not add to modemLinesOff.
    ~TrackedLine() override {
        if (m_rts == false && m_dtr == false)
            ++m_port.modemLinesOff;
        --m_port.openLines;
    }
    bool isOpen() const override { return m_line.isOpen(); }
    bool setSettings(const LineSettings& s) override { return m_line.setSettings(s); }
    bool write(const QByteArray& bytes) override { return m_line.write(bytes); }
    bool drain(std::chrono::milliseconds t) override { return m_line.drain(t); }
    void discardInput() override { m_line.discardInput(); }
    qint64 bytesAvailable() override { return m_line.bytesAvailable(); }
    QByteArray readAll() override { return m_line.readAll(); }
    bool waitForData(std::chrono::milliseconds t) override { return m_line.waitForData(t); }
    bool failed() const override { return m_line.failed(); }
    QString errorString() const override { return m_line.errorString(); }
    // Recorded here and not passed to the simulated line.
    bool setModemLines(bool rts, bool dtr) override {
        m_rts = rts;
        m_dtr = dtr;
        return true;
    }

private:
    SimPorts::Port& m_port;
    sim::SimLine m_line;
    bool m_rts = true;
    bool m_dtr = true;
};

} // namespace

sim::SimDevice& SimPorts::add(const QString& devicePath, const sim::SimRecorderConfig& config) {
    auto port = std::make_shared<Port>();
    port->recorder = std::make_unique<sim::SimRecorder>(config);
    // The device works on the recorder, so the recorder is made first and kept in the same Port.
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

// For a path without a port this gives the refused attempts, or 0 when there were none; attempts
// on an unknown path are not counted.
int SimPorts::opens(const QString& devicePath) {
    if (Port* p = port(devicePath))
        return p->opens;
    return m_refusedOpens.value(devicePath);
}

LinkSession::LineFactory SimPorts::factory() {
    return [this](const QString& devicePath, LineOpenError& error) -> std::unique_ptr<SerialLine> {
        // Checked before the ports, so a refusal also blocks a path that was added.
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
        return std::make_unique<TrackedLine>(*p, *p->device, m_clock);
    };
}

QList<int> requestCodes(const sim::SimDevice& device) {
    QList<int> codes;
    // The cast keeps codes from 0x80 up positive: 0x90 gives 144, not -112. Frames must not be
    // empty.
    for (const QByteArray& frame : device.requests())
        codes.append(static_cast<uint8_t>(frame[0]));
    return codes;
}

} // namespace korvalo::test
