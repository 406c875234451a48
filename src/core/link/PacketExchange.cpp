#include "core/link/PacketExchange.h"

#include <algorithm>

namespace korvalo {

namespace {

constexpr char kAddressByte = '\0';

} // namespace

PacketSession::PacketSession(SerialLine* line, LinkClock& clock) : m_line(line), m_clock(clock) {}

bool PacketSession::fail(ExchangeResult result) {
    m_lastResult = result;
    PortBusy = false;
    return false;
}

// Steps up to the frame being on its way. Any refusal here ends the exchange at once.
bool PacketSession::sendRequest() {
    SerialLine& line = *m_line;
    if (!line.isOpen() || line.failed())
        return false;
    // Whatever is waiting now arrived before the request: it can never be the reply. It stays
    // in RecvBuf (as the trace of a failed exchange shows it), never mistaken for the reply.
    if (line.bytesAvailable() > 0)
        RecvBuf = line.readAll();
    if (!line.setSettings(kAddressSettings))
        return false;
    m_clock.pause(kSettlePause);
    if (!line.write(QByteArray(1, kAddressByte)))
        return false;
    // The address byte must be on the wire before the parity changes under it.
    if (!line.drain(kDrainTimeout))
        return false;
    m_clock.pause(kSettlePause);
    if (!line.setSettings(kFrameSettings))
        return false;
    if (!line.write(SendBuf))
        return false;
    return line.isOpen() && !line.failed();
}

bool PacketSession::PacketExchange(int16_t replyLength) {
    // Exchanges never interleave: a second one on a session already in use is refused.
    if (PortBusy) {
        m_lastResult = ExchangeResult::Busy;
        return false;
    }
    PortBusy = true;
    Log.log(SendBuf);
    if (!m_line || !sendRequest())
        return fail(ExchangeResult::PortError);

    SerialLine& line = *m_line;
    const auto deadline = m_clock.now() + kReplyTimeout;
    while (!line.failed()) {
        if (line.bytesAvailable() >= replyLength)
            break;
        const auto now = m_clock.now();
        if (now >= deadline)
            break;
        const auto remaining =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now) +
            std::chrono::milliseconds{1};
        line.waitForData(std::min<std::chrono::milliseconds>(remaining, kReplyPollSlice));
    }
    // A stray leading byte makes the reply one byte longer: give it time to arrive.
    m_clock.pause(kSettlePause);

    ReplyOutcome outcome = ReplyOutcome::TooShort;
    if (line.bytesAvailable() >= 4) {
        RecvBuf = line.readAll();
        outcome = checkReply(RecvBuf, replyLength);
    }
    Log.log(RecvBuf);
    m_lastResult = isValid(outcome)                    ? ExchangeResult::Ok
                   : outcome == ReplyOutcome::TooShort ? ExchangeResult::NoReply
                                                       : ExchangeResult::BadReply;
    if (line.failed() && !isValid(outcome))
        m_lastResult = ExchangeResult::PortError;
    PortBusy = false;
    return isValid(outcome);
}

bool PacketSession::request(const std::function<int16_t(QByteArray&)>& build,
                            std::chrono::milliseconds pauseAfterFailure, int tries) {
    for (int attempt = 0; attempt < tries; ++attempt) {
        const int16_t replyLength = build(SendBuf);
        if (replyLength > 0 && PacketExchange(replyLength))
            return true;
        if (replyLength <= 0)
            m_lastResult = ExchangeResult::NoFrame;
        // A line that is gone stays gone: further tries would only wait out their timeouts.
        if (lineFailed())
            return false;
        m_clock.pause(pauseAfterFailure);
    }
    return false;
}

} // namespace korvalo
