#pragma once

#include <functional>
#include <optional>

namespace korvalo {

// Receives the progress of an export, 0 .. 100. The window shows it; the command line passes
// an empty function.
using ExportProgress = std::function<void(int percent)>;

// The percentage after row `sample` of `count` rows, rising from `base` to `base + span`;
// none for a single row, where the rise would divide by zero.
std::optional<int> rowPercent(int sample, int count, int base, int span);

// Calls progress when it is set.
void reportProgress(const ExportProgress& progress, int percent);

} // namespace korvalo
