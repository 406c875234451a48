#pragma once

#include "PrintOptions.h"

namespace korvalo::print_cli {

inline constexpr int kExitOk = 0;
inline constexpr int kExitFailure = 1;
inline constexpr int kExitUsage = 2;

// Reads the data file and writes its sheet report or graph page as a PDF; messages go to
// standard error, prefixed "korvalo-cli print:" as the user ran that. Returns the exit status.
int runPrintJob(const PrintOptions& options);

} // namespace korvalo::print_cli
