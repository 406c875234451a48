#pragma once

namespace korvalo {

class frmmdi;

// Tool menu commands that talk to the recorder.
void linkCommand(frmmdi& main);
void unlinkCommand(frmmdi& main);

// Part of the main window's shut-down: stops live polling, closes the serial port and switches
// RTS and DTR off. Errors are ignored.
void shutdownLink(frmmdi& main);

} // namespace korvalo
