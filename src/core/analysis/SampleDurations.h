#pragma once

#include <QString>

#include <span>
#include <vector>

namespace korvalo::analysis {

// How long each sample stands for: t(i+1) - t(i), and for the last sample the median of the
// dataset's intervals (the mean of the two middle ones for an even count, 0 for one sample).
// An interval of 0 s or less counts as 0 s and is counted in nonIncreasingSteps.
struct SampleDurations {
    bool known = false;          // false when any time text is not "YYYY-MM-DD HH:MM:SS"
    std::vector<double> seconds; // one per sample when known, else empty
    std::vector<qint64> clock;   // each sample's clock reading when known
    int nonIncreasingSteps = 0;
    double totalSeconds = 0.0;
};

SampleDurations sampleDurations(std::span<const QString> times);

} // namespace korvalo::analysis
