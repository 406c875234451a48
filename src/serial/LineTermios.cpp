#include "serial/LineTermios.h"

#include "serial/TermiosParity.h"

namespace korvalo {

namespace {

// What the speed fields of c_cflag hold; the rest of c_cflag is set from scratch.
constexpr tcflag_t kSpeedFlags = CBAUD | CBAUDEX | CIBAUD;

} // namespace

termios withLineSettings(const termios& tio, const LineSettings& settings, bool pseudoTerminal) {
    termios raw = tio;
    // No parity check on input: a space-parity line receives the recorder's bytes as they come.
    raw.c_iflag = IGNPAR;
    raw.c_oflag = 0;
    raw.c_lflag = 0;
    tcflag_t cflag = (tio.c_cflag & (kSpeedFlags | HUPCL)) | CREAD | CLOCAL;
    cflag |= settings.dataBits == 7 && !pseudoTerminal ? CS7 : CS8;
    if (settings.stopBits == 2)
        cflag |= CSTOPB;
    cflag = withParityFlags(cflag, settings.parity);
    if (pseudoTerminal)
        cflag &= ~tcflag_t{PARENB};
    raw.c_cflag = cflag;
    raw.c_cc[VMIN] = 0;
    raw.c_cc[VTIME] = 0;
    return raw;
}

bool lineSettingsHeld(const termios& actual, const termios& wanted) {
    return actual.c_iflag == wanted.c_iflag && actual.c_oflag == wanted.c_oflag &&
           actual.c_lflag == wanted.c_lflag && actual.c_cflag == wanted.c_cflag &&
           actual.c_cc[VMIN] == wanted.c_cc[VMIN] && actual.c_cc[VTIME] == wanted.c_cc[VTIME];
}

} // namespace korvalo
