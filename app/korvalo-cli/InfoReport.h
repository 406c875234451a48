#pragma once

#include <QString>

namespace korvalo::cli {

// The work of "korvalo-cli info": reads the data file and prints the historical window's list of
// facts and statistics to standard output, one "Label: value" line per row in the window's
// order; "File Lose" or "File Read Error" on standard error. Returns the exit status (0 or 1).
// QtCore only, so a program linking korvalo_core alone can run it (the start-up benchmark).
// With fahrenheit, the statistics and units of temperature channels are shown in °F.
int printDataFileInfo(const QString& path, bool fahrenheit = false);

} // namespace korvalo::cli
