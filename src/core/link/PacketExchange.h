#pragma once

#include "core/link/LinkClock.h"
#include "core/link/PacketLog.h"
#include "core/link/ReplyCheck.h"
#include "core/link/SerialLine.h"

#include <QByteArray>

#include <chrono>
#include <cstdint>
#include <functional>

namespace korvalo {

inline constexpr auto kReplyTimeout = std::chrono::seconds{1};
inline constexpr auto kSettlePause = std::chrono::milliseconds{10};
inline constexpr auto kDrainTimeout = std::chrono::milliseconds{100};
// Longest single wait inside the reply loop, so a failed line is noticed quickly.
inline constexpr auto kReplyPollSlice = std::chrono::milliseconds{50};

// Pauses of the retry rule after a failed try.
inline constexpr auto kRetryPause = std::chrono::milliseconds{50};
inline constexpr auto kPollRetryPause = std::chrono::milliseconds{10};
inline constexpr int kRequestTries = 3;

// How the last exchange ended.
enum class ExchangeResult {
    Ok,        // a checked reply is in RecvBuf
    NoReply,   // fewer than 4 bytes within the timeout
    BadReply,  // bytes came but did not check (short or wrong checksum)
    PortError, // the line was closed, failed or refused a setting or a write; nothing logged
    Busy,      // another exchange was running on this session; refused, nothing sent
    NoFrame,   // the builder produced no frame (retry helper only)
};

// One connection's exchange state: the send and receive buffers, the trace, and the line. It
// belongs to the thread that talks to the recorder (the link thread) and touches nothing
// global, so it may run beside the GUI. One session per port; it does not own the line.
class PacketSession {
public:
    explicit PacketSession(SerialLine* line = nullptr, LinkClock& clock = steadyLinkClock());

    void setLine(SerialLine* line) { m_line = line; }
    SerialLine* line() const { return m_line; }
    LinkClock& clock() { return m_clock; }

    // Sends SendBuf (address byte with mark parity, then the frame with space parity) and waits
    // up to one second for replyLength bytes. True when a checked reply starts at RecvBuf[0].
    bool PacketExchange(int16_t replyLength);

    // Builds and exchanges up to `tries` times, pausing after each failed try; stops at the
    // first success. A build returning 0 sends nothing and counts as a failed try.
    bool request(const std::function<int16_t(QByteArray&)>& build,
                 std::chrono::milliseconds pauseAfterFailure = kRetryPause,
                 int tries = kRequestTries);

    ExchangeResult lastResult() const { return m_lastResult; }
    // The line has failed for good (pulled cable, vanished device): the link is lost.
    bool lineFailed() const { return m_line && m_line->failed(); }

    QByteArray SendBuf;
    QByteArray RecvBuf;
    PacketLog Log;
    bool PortBusy = false;

private:
    bool exchange(int16_t replyLength);
    bool sendRequest();
    bool fail(ExchangeResult result);

    SerialLine* m_line;
    LinkClock& m_clock;
    ExchangeResult m_lastResult = ExchangeResult::NoReply;
};

} // namespace korvalo
