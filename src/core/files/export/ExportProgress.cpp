/*
 * Scales a row's position to a whole percentage and passes percentages to an optional callback.
 */
#include "core/files/export/ExportProgress.h"

#include <cmath>

namespace korvalo {

std::optional<int> rowPercent(int sample, int count, int base, int span) {
    if (count <= 1)
        return std::nullopt;
    // Sample 5 of 11 with base 3 and span 97 gives 97 * 5 / 10 + 3 = 51.5, rounded to 52.
    const double value = static_cast<double>(span) * sample / (count - 1) + base;
    return static_cast<int>(std::lround(value));
}

void reportProgress(const ExportProgress& progress, int percent) {
    if (progress)
        progress(percent);
}

} // namespace korvalo
