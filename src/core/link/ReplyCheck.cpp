#include "core/link/ReplyCheck.h"

namespace korvalo {

namespace {

constexpr int kShortestCheckedReply = 4;

} // namespace

uint8_t replyXor(const QByteArray& reply, int length) {
    uint8_t sum = 0;
    for (int i = 1; i < length && i < reply.size(); ++i)
        sum ^= static_cast<uint8_t>(reply[i]);
    return sum;
}

ReplyOutcome checkReply(QByteArray& reply, int expectedLength) {
    const int received = int(reply.size());
    if (received < kShortestCheckedReply)
        return ReplyOutcome::TooShort;
    if (received < expectedLength)
        return ReplyOutcome::Incomplete;
    if (replyXor(reply, expectedLength) == 0)
        return ReplyOutcome::Valid;
    // A stray byte ahead of the reply (the line settling after the parity switch) is forgiven
    // once, and only when exactly one byte too many arrived.
    if (received == expectedLength + 1) {
        QByteArray shifted = reply.mid(1);
        if (replyXor(shifted, expectedLength) == 0) {
            reply = shifted;
            return ReplyOutcome::ValidShifted;
        }
        // The shifted bytes are what the trace shows.
        reply = shifted;
    }
    return ReplyOutcome::BadChecksum;
}

} // namespace korvalo
