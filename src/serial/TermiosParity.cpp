/*
 * Maps a Parity to its termios c_cflag bits, with parityFlags as the one table behind both
 * comparing and replacing them.
 */
#include "serial/TermiosParity.h"

namespace korvalo {

tcflag_t parityFlags(Parity parity) {
    switch (parity) {
    case Parity::None:
        return 0;
    case Parity::Even:
        return PARENB;
    case Parity::Odd:
        return PARENB | PARODD;
    case Parity::Mark:
        return PARENB | CMSPAR | PARODD;
    case Parity::Space:
        return PARENB | CMSPAR;
    }
    return 0;
}

bool parityFlagsMatch(tcflag_t cflag, Parity parity) {
    return (cflag & kParityFlagMask) == parityFlags(parity);
}

tcflag_t withParityFlags(tcflag_t cflag, Parity parity) {
    // Clearing the whole mask first matters: going from Mark to Even would otherwise leave CMSPAR
    // and PARODD set.
    return (cflag & ~kParityFlagMask) | parityFlags(parity);
}

} // namespace korvalo
