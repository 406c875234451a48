#pragma once

#include <QByteArray>

#include <cstdint>

namespace korvalo {

// What the reply check makes of the bytes read for a request that expects L bytes.
enum class ReplyOutcome {
    Valid,        // bytes 1 .. L-1 XOR to 0
    ValidShifted, // exactly one byte too many; dropping the first one gave a valid reply
    TooShort,     // fewer than 4 bytes: not checked at all
    Incomplete,   // at least 4 but fewer than L bytes
    BadChecksum,  // the XOR did not come out 0 (after the one allowed shift, if any)
};

inline bool isValid(ReplyOutcome outcome) {
    return outcome == ReplyOutcome::Valid || outcome == ReplyOutcome::ValidShifted;
}

// XOR of bytes 1 .. length-1 of reply (byte 0 is never covered).
uint8_t replyXor(const QByteArray& reply, int length);

// Checks reply against the expected length L. On ValidShifted the first byte has been removed
// from reply, so that it starts with the real byte 0.
ReplyOutcome checkReply(QByteArray& reply, int expectedLength);

} // namespace korvalo
