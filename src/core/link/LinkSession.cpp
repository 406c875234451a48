/*
 * Ties the lifetime of one serial line to the packet exchange that talks over it. open() gets a
 * line from the factory and lends it to m_packets as a raw pointer, request() runs the retry loop
 * over it, and close() takes that pointer back before the line is destroyed.
 */
#include "core/link/LinkSession.h"

namespace korvalo {

LinkSession::LinkSession(LineFactory factory, LinkClock& clock)
    : m_factory(std::move(factory)), m_packets(nullptr, clock) {}

LinkSession::~LinkSession() {
    close();
}

bool LinkSession::open(const QString& devicePath, LineOpenError* error) {
    // The old line goes first, so a failed open leaves the session closed, not on the previous
    // port.
    close();
    LineOpenError why;
    if (devicePath.isEmpty())
        why.message = QStringLiteral("no serial device stands for this port");
    else if (m_factory)
        m_line = m_factory(devicePath, why);
    else
        why.message = QStringLiteral("serial ports are not available");
    if (!m_line) {
        if (error)
            *error = why;
        return false;
    }
    m_devicePath = devicePath;
    m_packets.setLine(m_line.get());
    return true;
}

void LinkSession::close() {
    m_packets.setLine(nullptr);
    if (m_line)
        m_line->setModemLines(false, false);
    m_line.reset();
    m_devicePath.clear();
}

bool LinkSession::isOpen() const {
    return m_line && m_line->isOpen();
}

std::optional<QByteArray> LinkSession::request(const RequestBuilder& build,
                                               std::chrono::milliseconds pause) {
    if (!m_packets.request(build, pause))
        return std::nullopt;
    // QByteArray shares its data copy-on-write, so a later exchange can refill RecvBuf without
    // changing this reply.
    return m_packets.RecvBuf;
}

std::optional<QByteArray> LinkSession::request(const Request& built,
                                               std::chrono::milliseconds pause) {
    return request(
        [&built](QByteArray& buf) {
            buf = built.frame;
            return static_cast<int16_t>(built.replyLength);
        },
        pause);
}

} // namespace korvalo
