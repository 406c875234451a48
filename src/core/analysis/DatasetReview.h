#pragma once

// A dataset reviewed under an alarm profile: the figures of the analysed range with the
// profile's limits and bands, and the verdict. The window's Analysis tab, the release report
// and korvalo-cli share it, so all three judge alike.

#include "core/analysis/AlarmProfile.h"
#include "core/analysis/AnalysedRange.h"
#include "core/analysis/DatasetAnalysis.h"
#include "core/analysis/Verdict.h"

#include <optional>

namespace korvalo::analysis {

struct DatasetReview {
    bool ok = true; // false: the bounds are set and a time text is not in the range's form
    DatasetAnalysis analysis;
    std::optional<Verdict> verdict; // nothing when the profile sets no level
    RangeLabel range;               // what the figures cover
};

// The profile's high1/low1 levels become the limits and its high2/low2 the outer bands;
// base gives the rest (ΔH, daily). The analysis says its range when bounds are set or the
// days are asked for.
DatasetReview reviewDataset(const DatasetView& dataset, const AlarmProfile& profile,
                            const RangeBounds& bounds, const AnalysisOptions& base);

// The analysis options a profile gives: its limits and second levels on top of base.
AnalysisOptions profileOptions(const AlarmProfile& profile, const AnalysisOptions& base);

} // namespace korvalo::analysis
