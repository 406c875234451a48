#pragma once

#include "core/link/SerialLine.h"

#include <termios.h>

namespace korvalo {

// The termios c_cflag bits that carry parity, and what they must be for each parity.
inline constexpr tcflag_t kParityFlagMask = PARENB | PARODD | CMSPAR;
tcflag_t parityFlags(Parity parity);
// True when cflag carries exactly the parity asked for (no bit of an earlier parity left).
bool parityFlagsMatch(tcflag_t cflag, Parity parity);
// cflag with its parity bits replaced by those of parity.
tcflag_t withParityFlags(tcflag_t cflag, Parity parity);

} // namespace korvalo
