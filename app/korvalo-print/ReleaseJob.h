#pragma once

#include "ReleaseOptions.h"

namespace korvalo::print_cli {

// Draws the release report korvalo-cli report prepared and writes it as a PDF with its XMP
// metadata; messages go to standard error as "korvalo-cli report: ...". Returns the exit status.
int runReleaseJob(const ReleaseOptions& options);

} // namespace korvalo::print_cli
