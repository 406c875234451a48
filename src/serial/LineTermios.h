#pragma once

// The whole termios state the link relies on, written from scratch rather than edited, so
// that nothing another program left on the line (mark/space parity, canonical mode, echo,
// flow control, a read minimum) survives an open.

#include "core/link/SerialLine.h"

#include <termios.h>

namespace korvalo {

// tio as a raw line with settings' data bits, stop bits and parity: no input or output
// processing, no echo or signals, no flow control, the modem lines ignored, reads that return
// what is there (VMIN 0, VTIME 0). Its speed and HUPCL are kept as they are. A
// pseudoTerminal carries no parity and no character size: PARENB is left out and CS8 kept
// there (the C library reports asking it for either as a failure), the odd and mark/space
// bits are still set.
termios withLineSettings(const termios& tio, const LineSettings& settings, bool pseudoTerminal);

// True when the line's read-back state actual holds every flag withLineSettings gave wanted.
bool lineSettingsHeld(const termios& actual, const termios& wanted);

} // namespace korvalo
