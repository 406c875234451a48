#include "core/link/PacketExchange.h"

#include "core/link/LinkLogging.h"
#include "core/link/Packet.h"

#include <algorithm>

namespace korvalo {

namespace {

constexpr char kAddressByte = '\0';

// The request as a bug report names it: its command, and the argument of a one-argument one.
QByteArray requestText(const QByteArray& frame) {
    if (frame.isEmpty())
        return "empty request";
    const auto code = static_cast<uint8_t>(frame[0]);
    const char* name = "unknown request";
    switch (static_cast<RecorderCommand>(code)) {
    case RecorderCommand::ReadLiveValues:
        name = "read live values";
        break;
    case RecorderCommand::ReadDataBlock:
        name = "read data block";
        break;
    case RecorderCommand::ReadStatus:
        name = "read status";
        break;
    case RecorderCommand::WriteProperties:
        name = "write properties";
        break;
    case RecorderCommand::Start:
        name = "start";
        break;
    case RecorderCommand::ReadTextBlock:
        name = "read text block";
        break;
    case RecorderCommand::WriteTextBlock:
        name = "write text block";
        break;
    case RecorderCommand::ReadChannelLimits:
        name = "read channel limits";
        break;
    case RecorderCommand::WriteChannelLimits:
        name = "write channel limits";
        break;
    }
    QByteArray text(name);
    if (requestFrameLength(code) == 4 && frame.size() == 4)
        text += ' ' + QByteArray::number(static_cast<uint8_t>(frame[2]));
    return text + " (0x" + QByteArray::number(code, 16).rightJustified(2, '0') + ')';
}

const char* resultText(ExchangeResult result) {
    switch (result) {
    case ExchangeResult::Ok:
        return "ok";
    case ExchangeResult::NoReply:
        return "no reply";
    case ExchangeResult::BadReply:
        return "bad reply";
    case ExchangeResult::PortError:
        return "port error";
    case ExchangeResult::Busy:
        return "refused, another exchange is running";
    case ExchangeResult::NoFrame:
        return "no frame";
    }
    return "?";
}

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
    const LinkClock::time_point started = m_clock.now();
    const bool accepted = exchange(replyLength);
    // Only a reply that was read and checked has bytes of its own in RecvBuf.
    const bool replyRead =
        m_lastResult == ExchangeResult::Ok || m_lastResult == ExchangeResult::BadReply;
    qCDebug(linkLog, "%s: %s, %lld bytes sent, %lld of %d bytes received, %lld ms",
            requestText(SendBuf).constData(), resultText(m_lastResult),
            static_cast<long long>(SendBuf.size()),
            static_cast<long long>(replyRead ? RecvBuf.size() : 0), replyLength,
            static_cast<long long>(
                std::chrono::duration_cast<std::chrono::milliseconds>(m_clock.now() - started)
                    .count()));
    return accepted;
}

bool PacketSession::exchange(int16_t replyLength) {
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
