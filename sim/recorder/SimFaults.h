#pragma once

#include <chrono>

namespace korvalo::sim {

// Ways the simulated recorder misbehaves. They apply to the replies of the next
// `faultyRequests` requests (-1: every request); the cable and pacing knobs always apply. As
// constructed, none applies; korvalo-sim's fault options start from these values.
struct SimFaults {
    int faultyRequests = -1;
    bool silent = false;                     // no reply at all
    int strayLeadingBytes = 0;               // bytes sent ahead of the reply
    int extraTrailingBytes = 0;              // bytes sent after the reply
    bool badChecksum = false;                // last reply byte flipped
    int truncateTo = -1;                     // reply cut to this many bytes; -1 keeps it whole
    std::chrono::milliseconds replyDelay{0}; // from the end of the request to the first byte

    bool pace9600 = false;   // bytes leave at the line rate, about 1.04 ms each
    int pullCableAfter = -1; // requests answered before the cable goes, halfway through
                             // the next reply; -1 never
};

// Line time of one byte at 9600 baud with start and stop bits.
inline constexpr auto kByteTime9600 = std::chrono::microseconds{1042};

} // namespace korvalo::sim
