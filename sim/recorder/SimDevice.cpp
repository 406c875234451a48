/*
 * Cuts a byte stream into checked request frames and turns the model's answers into replies with
 * the configured faults. receive() passes bytes one at a time to feed(), which gathers a frame and
 * hands a full one to complete(), where the checksum is tested, the model is asked and the reply
 * is altered. The address state, the partial frame and the last arrival time outlive a call, so a
 * request may come in pieces.
 */
#include "recorder/SimDevice.h"

#include "core/link/Packet.h"

namespace korvalo::sim {

// A 20-byte frame gives 19, or 18 for the two writes named here. complete() sums only the bytes
// before this position, so the byte after it is not checked.
int checksumPosition(uint8_t code, int frameLength) {
    const auto command = static_cast<RecorderCommand>(code);
    if (command == RecorderCommand::WriteProperties || command == RecorderCommand::WriteTextBlock)
        return frameLength - 2;
    return frameLength - 1;
}

SimDevice::SimDevice(SimRecorder& recorder)
    : m_recorder(recorder), m_wallClock([] { return QDateTime::currentDateTime(); }) {}

std::vector<SimReply> SimDevice::receive(const QByteArray& bytes, std::optional<bool> markParity,
                                         SteadyTime at) {
    std::vector<SimReply> replies;
    if (m_cablePulled)
        return replies;
    // A pause of exactly 200 ms still continues the frame, a longer one drops it. Bytes of one
    // call share a time, so only gaps between calls count.
    if (m_lastByte && at - *m_lastByte > kFrameGapReset) {
        m_addressed = false;
        m_frame.clear();
    }
    m_lastByte = at;
    for (char byte : bytes)
        feed(byte, markParity, replies);
    return replies;
}

void SimDevice::feed(char byte, std::optional<bool> markParity, std::vector<SimReply>& replies) {
    // An empty optional does not equal true, so bytes of unknown parity go on to the checks below.
    if (markParity == true) {
        // A mark-parity byte always begins a new request; only address 0 is ours.
        m_addressed = byte == '\0';
        m_frame.clear();
        return;
    }
    if (!m_addressed) {
        // Without parity information the address byte is recognised by its value.
        if (!markParity.has_value() && byte == '\0')
            m_addressed = true;
        return;
    }
    m_frame.append(byte);
    const int length = requestFrameLength(uint8_t(m_frame[0]));
    if (length == 0) {
        ++m_rejected;
        m_addressed = false;
        m_frame.clear();
        return;
    }
    if (m_frame.size() < length)
        return;
    // Copied first, because clearing m_frame would empty the frame that complete() needs.
    const QByteArray frame = m_frame;
    m_addressed = false;
    m_frame.clear();
    if (auto reply = complete(frame))
        replies.push_back(*reply);
}

std::optional<SimReply> SimDevice::complete(const QByteArray& frame) {
    const int at = checksumPosition(uint8_t(frame[0]), int(frame.size()));
    uint8_t sum = 0;
    for (int i = 0; i < at; ++i)
        sum ^= uint8_t(frame[i]);
    if (sum != uint8_t(frame[at])) {
        ++m_rejected;
        return std::nullopt; // a garbled request gets no answer
    }
    m_requests.append(frame);
    m_recorder.setNow(m_wallClock());
    SimReply reply;
    reply.bytes = m_recorder.answer(frame);
    if (reply.bytes.isEmpty())
        return std::nullopt;

    const bool faulty = m_faults.faultyRequests != 0;
    if (faulty) {
        if (m_faults.faultyRequests > 0)
            --m_faults.faultyRequests;
        if (m_faults.silent)
            return std::nullopt;
        // The order matters: the flip hits the reply's own checksum, and the cut counts reply
        // bytes only. Ten bytes with truncateTo 4, two leading and three trailing strays leave as
        // 2 + 4 + 3 = 9.
        if (m_faults.badChecksum)
            reply.bytes[reply.bytes.size() - 1] = char(reply.bytes.back() ^ 0x5A);
        if (m_faults.truncateTo >= 0)
            reply.bytes.truncate(m_faults.truncateTo);
        reply.bytes.prepend(QByteArray(m_faults.strayLeadingBytes, char(0xA5)));
        reply.bytes.append(QByteArray(m_faults.extraTrailingBytes, char(0x3C)));
        reply.delay = m_faults.replyDelay;
    }
    if (m_faults.pace9600)
        reply.byteTime = kByteTime9600;
    // With pullCableAfter 2, two replies go out whole and a third of 21 bytes is cut to 10.
    if (m_faults.pullCableAfter >= 0 && m_answered >= m_faults.pullCableAfter) {
        reply.bytes.truncate(reply.bytes.size() / 2);
        reply.cableGoneAfter = true;
        m_cablePulled = true;
    }
    ++m_answered;
    return reply;
}

} // namespace korvalo::sim
