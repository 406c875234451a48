#pragma once

#include "core/link/LinkClock.h"
#include "core/link/SerialLine.h"
#include "recorder/SimDevice.h"

#include <atomic>
#include <deque>

namespace korvalo::sim {

// An in-process serial line joined to a simulated recorder. Bytes written with mark or space
// parity reach the device tagged as such; reply bytes become readable when the clock reaches
// their arrival time. Use a VirtualClock for tests that should not wait in real time, or the
// steady clock (the default) for code that runs a real timeline, such as a link thread.
class SimLine final : public SerialLine {
public:
    explicit SimLine(SimDevice& device, LinkClock& clock = steadyLinkClock());

    // The port side: a fresh line is open.
    void open() { m_open = true; }
    void close();
    // The cable goes now: the line fails at once. Safe to call from another thread.
    void pullCable();
    // Bytes that arrive now, as if left over from an earlier conversation.
    void injectInput(const QByteArray& bytes);

    bool isOpen() const override { return m_open; }
    bool setSettings(const LineSettings& settings) override;
    bool write(const QByteArray& bytes) override;
    bool drain(std::chrono::milliseconds timeout) override;
    void discardInput() override;
    qint64 bytesAvailable() override;
    QByteArray readAll() override;
    bool waitForData(std::chrono::milliseconds timeout) override;
    bool failed() const override;
    QString errorString() const override;

    const LineSettings& settings() const { return m_settings; }
    // When the last byte of the latest reply arrives (or arrived).
    LinkClock::time_point lastReplyByteAt() const { return m_lastReplyByteAt; }

private:
    struct Arrival {
        LinkClock::time_point at;
        char byte;
    };
    void schedule(const SimReply& reply, LinkClock::time_point start);
    void updateFailure() const;

    SimDevice& m_device;
    LinkClock& m_clock;
    LineSettings m_settings;
    bool m_open = true;
    std::deque<Arrival> m_pending; // in arrival order
    QByteArray m_arrived;
    mutable std::atomic<bool> m_failed{false};
    std::optional<LinkClock::time_point> m_failsAt;
    LinkClock::time_point m_lastReplyByteAt{};
};

} // namespace korvalo::sim
