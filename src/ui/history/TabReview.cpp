/*
 * Fits a dataset review to what the Analysis tab shows. reviewForTab() runs reviewDataset() and,
 * if that succeeded, maps the excursions back to dataset indices and converts the figures to
 * Fahrenheit when asked. It works on its arguments, so given a copy from snapshotOf() it does not
 * read the live record.
 */
#include "ui/history/TabReview.h"

#include "core/analysis/ClockTime.h"
#include "core/analysis/Fahrenheit.h"
#include "core/state/User.h"

#include <vector>

namespace korvalo {

using namespace analysis;

// Takes only the first SampleCount times and values, so both arrays of the record must hold at
// least that many.
DataFileContent snapshotOf(const UserRecord& u) {
    DataFileContent copy;
    copy.DataTitle = u.DataTitle;
    copy.RecorderName = u.RecorderName;
    copy.ChannelCount = u.ChannelCount;
    copy.ChannelInfo = u.ChannelInfo;
    copy.SampleCount = u.SampleCount;
    copy.SampleTime.assign(u.SampleTime.begin(), u.SampleTime.begin() + u.SampleCount);
    copy.SampleValue.assign(u.SampleValue.begin(), u.SampleValue.begin() + u.SampleCount);
    return copy;
}

namespace {

// The excursions of a range count their samples within it; the tab moves the chart by the
// dataset's own indices. A sample is in the range as RangedDataset takes it.
void excursionsToDatasetIndices(DatasetAnalysis& result, const DatasetView& dataset,
                                const RangeBounds& bounds) {
    if (!bounds.any())
        return;
    const std::optional<int64_t> from = bounds.from ? clockSeconds(*bounds.from) : std::nullopt;
    const std::optional<int64_t> to = bounds.to ? clockSeconds(*bounds.to) : std::nullopt;
    std::vector<int> source;
    for (int i = 0; i < dataset.SampleCount; ++i) {
        const std::optional<int64_t> clock = clockSeconds(dataset.SampleTime[i]);
        // Both ends are inclusive, and a sample whose time does not parse is outside a bounded
        // range.
        if (clock && !(from && *clock < *from) && !(to && *clock > *to))
            source.push_back(i);
    }
    // source[k] is the dataset index of the range's sample k, counted from 0. If the range takes
    // samples 10 to 19, an excursion at 3 becomes source[3] = 13.
    for (ChannelAnalysis& channel : result.channels)
        for (Excursion& excursion : channel.excursions)
            if (excursion.firstSample >= 0 && excursion.firstSample < int(source.size()))
                excursion.firstSample = source[size_t(excursion.firstSample)];
}

} // namespace

DatasetReview reviewForTab(const DatasetView& dataset, const AlarmProfile& profile,
                           const RangeBounds& bounds, const AnalysisOptions& options,
                           bool fahrenheit) {
    DatasetReview review = reviewDataset(dataset, profile, bounds, options);
    if (!review.ok)
        return review;
    excursionsToDatasetIndices(review.analysis, dataset, bounds);
    // Done last, so the profile has already been applied to the unconverted values.
    if (fahrenheit)
        toFahrenheit(review.analysis);
    return review;
}

} // namespace korvalo
