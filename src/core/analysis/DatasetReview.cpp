/*
 * Runs the verdict and the analysis on the same ranged view of a dataset, so both cover the same
 * samples under the same profile. Limits already in the base options give way to the profile's.
 */
#include "core/analysis/DatasetReview.h"

namespace korvalo::analysis {

AnalysisOptions profileOptions(const AlarmProfile& profile, const AnalysisOptions& base) {
    AnalysisOptions options = base;
    options.limits = profileLimits(profile);
    for (size_t slot = 0; slot < options.high2.size(); ++slot) {
        const int position = static_cast<int>(slot);
        // Cleared first, so that a level the profile leaves unset does not keep a value from base
        // and add a band.
        options.high2[slot].reset();
        options.low2[slot].reset();
        if (const auto& high2 = profile.level(position, AlarmLevel::High2))
            options.high2[slot] = high2->limit;
        if (const auto& low2 = profile.level(position, AlarmLevel::Low2))
            options.low2[slot] = low2->limit;
    }
    return options;
}

DatasetReview reviewDataset(const DatasetView& dataset, const AlarmProfile& profile,
                            const RangeBounds& bounds, const AnalysisOptions& base) {
    DatasetReview review;
    const RangedDataset ranged(dataset, bounds);
    // Stops before anything is judged, leaving the verdict empty and the analysis at its defaults.
    if (!ranged.ok()) {
        review.ok = false;
        return review;
    }
    const AnalysisOptions options = profileOptions(profile, base);
    review.verdict = judgeDataset(ranged.view(), profile);
    review.analysis = analyzeDataset(ranged.view(), options);
    review.range = ranged.label();
    if (bounds.any() || options.daily)
        review.analysis.range = review.range;
    return review;
}

} // namespace korvalo::analysis
