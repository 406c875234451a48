/*
 * Turns the samples' time texts into a duration for each sample and a total. Readings are parsed
 * first, and one unreadable text makes all durations unknown; only then are the steps between
 * neighbours measured.
 */
#include "core/analysis/SampleDurations.h"

#include "core/analysis/ClockTime.h"

#include <algorithm>

namespace korvalo::analysis {

namespace {

// Takes its own copy because nth_element reorders the values. For 10, 20, 30 and 60 the middle
// pair gives 25.
double median(std::vector<double> values) {
    if (values.empty())
        return 0.0;
    const size_t middle = values.size() / 2;
    std::nth_element(values.begin(), values.begin() + middle, values.end());
    if (values.size() % 2 == 1)
        return values[middle];
    // The lower middle is the largest of the values before the upper one.
    const double upper = values[middle];
    const double lower = *std::max_element(values.begin(), values.begin() + middle);
    return (lower + upper) / 2.0;
}

} // namespace

SampleDurations sampleDurations(std::span<const QString> times) {
    SampleDurations result;
    result.clock.reserve(times.size());
    for (const QString& text : times) {
        const std::optional<int64_t> seconds = clockSeconds(text);
        if (!seconds) {
            // Drops the readings parsed so far, so an unknown result never carries a partial
            // clock.
            result.clock.clear();
            return result;
        }
        result.clock.push_back(*seconds);
    }
    result.known = true;
    const size_t count = times.size();
    result.seconds.resize(count);
    std::vector<double> intervals;
    // The count is unsigned, so subtracting 1 from zero would wrap to a huge reservation.
    intervals.reserve(count > 0 ? count - 1 : 0);
    for (size_t i = 0; i + 1 < count; ++i) {
        const qint64 step = result.clock[i + 1] - result.clock[i];
        if (step <= 0)
            ++result.nonIncreasingSteps;
        const double seconds = step > 0 ? static_cast<double>(step) : 0.0;
        result.seconds[i] = seconds;
        intervals.push_back(seconds);
    }
    // A single sample has no intervals, and median then gives 0.
    if (count > 0)
        result.seconds[count - 1] = median(std::move(intervals));
    for (double seconds : result.seconds)
        result.totalSeconds += seconds;
    return result;
}

} // namespace korvalo::analysis
