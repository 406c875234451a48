/*
 * Joins a serial line interface to the simulated device in memory, with a clock deciding when
 * reply bytes become readable. write() runs the device at once and schedule() stamps each reply
 * byte with an arrival time in m_pending; bytesAvailable() moves the due ones to m_arrived, from
 * which readAll() takes them. A failure is latched in m_failed, either directly or once the clock
 * reaches m_failsAt, and reopening does not clear it.
 */
#include "recorder/SimLine.h"

namespace korvalo::sim {

SimLine::SimLine(SimDevice& device, LinkClock& clock) : m_device(device), m_clock(clock) {}

void SimLine::close() {
    m_open = false;
    m_pending.clear();
    m_arrived.clear();
}

void SimLine::pullCable() {
    m_failed = true;
}

void SimLine::injectInput(const QByteArray& bytes) {
    m_arrived.append(bytes);
}

void SimLine::updateFailure() const {
    if (m_failsAt && const_cast<LinkClock&>(m_clock).now() >= *m_failsAt)
        m_failed = true;
}

bool SimLine::failed() const {
    updateFailure();
    return m_failed;
}

QString SimLine::errorString() const {
    // Tested before m_open, so a line that has failed and was then closed still reports the cable.
    if (failed())
        return QStringLiteral("simulated line: the cable was pulled");
    if (!m_open)
        return QStringLiteral("simulated line: not open");
    return {};
}

bool SimLine::setSettings(const LineSettings& settings) {
    if (!m_open || failed())
        return false;
    m_settings = settings;
    return true;
}

bool SimLine::write(const QByteArray& bytes) {
    if (!m_open || failed())
        return false;
    // Stays empty for other parities, which makes the device recognise the address byte by its
    // value.
    std::optional<bool> mark;
    if (m_settings.parity == Parity::Mark)
        mark = true;
    else if (m_settings.parity == Parity::Space)
        mark = false;
    const auto now = m_clock.now();
    for (const SimReply& reply : m_device.receive(bytes, mark, now))
        schedule(reply, now);
    return true;
}

void SimLine::schedule(const SimReply& reply, LinkClock::time_point start) {
    auto at = start + reply.delay;
    // A reply may not overtake one still queued. This keeps m_pending sorted by time, which
    // bytesAvailable() relies on when it stops at the first byte not yet due.
    if (!m_pending.empty() && m_pending.back().at > at)
        at = m_pending.back().at;
    for (char byte : reply.bytes) {
        at += reply.byteTime;
        m_pending.push_back({at, byte});
    }
    m_lastReplyByteAt = at;
    if (reply.cableGoneAfter)
        m_failsAt = at;
}

// There is nothing to wait for, since write() hands its bytes to the device before it returns.
bool SimLine::drain(std::chrono::milliseconds) {
    return m_open && !failed();
}

void SimLine::discardInput() {
    // Moves the due bytes over first so that they are dropped too; bytes due later stay queued and
    // still arrive.
    bytesAvailable();
    m_arrived.clear();
}

qint64 SimLine::bytesAvailable() {
    const auto now = m_clock.now();
    while (!m_pending.empty() && m_pending.front().at <= now) {
        m_arrived.append(m_pending.front().byte);
        m_pending.pop_front();
    }
    return m_arrived.size();
}

QByteArray SimLine::readAll() {
    bytesAvailable();
    QByteArray bytes;
    bytes.swap(m_arrived);
    return bytes;
}

bool SimLine::waitForData(std::chrono::milliseconds timeout) {
    bytesAvailable();
    if (!m_open || failed())
        return false;
    const auto now = m_clock.now();
    const auto limit = now + timeout;
    // Only a queued byte ends the wait with true; bytes already in m_arrived do not.
    if (!m_pending.empty() && m_pending.front().at <= limit) {
        m_clock.pause(
            std::chrono::duration_cast<std::chrono::microseconds>(m_pending.front().at - now));
        bytesAvailable();
        return true;
    }
    auto until = limit;
    // Ends the wait when the line fails: with 30 ms to the failure and a 100 ms timeout it pauses
    // 30 ms. The max keeps the pause from going negative if the clock has moved past that moment.
    if (m_failsAt && *m_failsAt < until)
        until = std::max(*m_failsAt, now);
    m_clock.pause(std::chrono::duration_cast<std::chrono::microseconds>(until - now));
    return false;
}

} // namespace korvalo::sim
