/*
 * Prepares the data of the release report's chart: points, scales, limit lines and shaded
 * excursions. The values are first converted to the unit shown, then each slot gets a scale from
 * its values and limits, and points, limits and shades are placed with the same plot size. Scales
 * are made for slots that are not drawn too, so that a slot number indexes them directly.
 */
#include "core/print/ReleaseChart.h"

#include "core/analysis/Fahrenheit.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace korvalo::print {

namespace {

// Room above and below the values and limits, as a share of their span.
constexpr double kScaleMargin = 0.05;
// The least margin in the channel's own unit, so that a flat curve still gets a scale with some
// height.
constexpr double kSmallestMargin = 0.5;

// y counts down from the top of the plot: on a scale of 0 to 10 and a plot 1000 high, the value 4
// lies at 600, plus the slot's offset. The caller must rule out a scale without height.
double scaleY(double value, const history::ChannelScale& scale, int slot, double plotHeight) {
    const double lo = scale.lo;
    const double span = double(scale.hi) - lo;
    return plotHeight - (double(static_cast<float>(value)) - lo) / span * plotHeight +
           history::kCurveOffsetTwips * slot;
}

} // namespace

ReleaseChart releaseChart(const DatasetView& ranged, const analysis::AlarmProfile& profile,
                          const analysis::DatasetAnalysis& analysis,
                          const std::vector<int>& curveSlots, double plotWidth, double plotHeight,
                          bool fahrenheit) {
    ReleaseChart result;
    const int channels = std::clamp(ranged.ChannelCount, 0, kUsedChannels);
    const int32_t count = ranged.SampleCount;
    if (count < 1 || channels < 1)
        return result; // no curve to draw
    for (int slot : curveSlots)
        if (slot >= 0 && slot < channels)
            result.curveSlots.push_back(slot);
    // The temperatures as shown: a copy of the values in °F, and the limits with them.
    std::array<bool, kUsedChannels> converted{};
    // Declared at function level because the windows below point into it until the point table is
    // built.
    std::vector<std::array<float, kChannelSlots>> shownValues;
    const std::array<float, kChannelSlots>* values = ranged.SampleValue.data();
    if (fahrenheit) {
        for (int slot = 0; slot < channels; ++slot)
            converted[size_t(slot)] =
                analysis::isTemperatureUnit(ranged.ChannelInfo[size_t(slot)].Unit);
        // Only the first count rows are copied and converted; the dataset itself keeps its own
        // units.
        shownValues.assign(ranged.SampleValue.begin(), ranged.SampleValue.begin() + count);
        for (auto& row : shownValues)
            for (int slot = 0; slot < channels; ++slot)
                if (converted[size_t(slot)])
                    row[size_t(slot)] = analysis::sampleToFahrenheit(row[size_t(slot)]);
        values = shownValues.data();
    }
    const auto shownLimit = [&converted](int slot, double limit) {
        return converted[size_t(slot)] ? analysis::celsiusToFahrenheit(limit) : limit;
    };
    result.firstTime = ranged.SampleTime[0];
    // The lower middle sample for an even count: 10 samples give index 4.
    result.middleTime = ranged.SampleTime[size_t((count - 1) / 2)];
    result.lastTime = ranged.SampleTime[size_t(count - 1)];

    std::vector<history::ChannelWindow> windows;
    for (int slot = 0; slot < channels; ++slot) {
        history::ChannelWindow window;
        window.first = &values[0][size_t(slot)];
        window.stride = kChannelSlots;
        window.count = count;
        windows.push_back(window);
        history::ValueRange range = history::windowRange(window);
        // Limits widen the range as well, so a limit far from the measured values still gets room
        // on the scale.
        for (const std::optional<analysis::AlarmLimit>& level : profile.channels[size_t(slot)])
            if (level) {
                const auto limit = static_cast<float>(shownLimit(slot, level->limit));
                range.hi = std::max(range.hi, limit);
                range.lo = std::min(range.lo, limit);
            }
        // A range of 2 to 8 has a share of 0.3, so the margin is 0.5 and the scale is asked for as
        // 1.5 to 8.5; a span of 20 gets a margin of 1.
        const double margin =
            std::max(kSmallestMargin, (double(range.hi) - range.lo) * kScaleMargin);
        result.scales.push_back(history::channelScale(range, false,
                                                      static_cast<float>(range.hi + margin),
                                                      static_cast<float>(range.lo - margin)));
    }
    history::buildPointTable(result.points, windows, result.scales, plotWidth, plotHeight);
    const auto drawn = [&curveSlots](int slot) {
        return std::find(curveSlots.begin(), curveSlots.end(), slot) != curveSlots.end();
    };
    for (int slot = 0; slot < channels; ++slot) {
        if (drawn(slot))
            continue;
        // A row of the table has one cell more than there are channels, and the slots start at its
        // second cell.
        for (int32_t j = 0; j < count; ++j)
            result.points.cells[size_t(j) * size_t(channels + 1) + size_t(slot) + 1] =
                std::numeric_limits<float>::quiet_NaN();
    }

    for (int slot : curveSlots) {
        if (slot >= channels)
            continue;
        const history::ChannelScale& scale = result.scales[size_t(slot)];
        if (double(scale.hi) - scale.lo == 0)
            continue;
        for (const std::optional<analysis::AlarmLimit>& level : profile.channels[size_t(slot)]) {
            if (!level)
                continue;
            const double y = scaleY(shownLimit(slot, level->limit), scale, slot, plotHeight);
            // A limit outside the plot is left out, not moved to the edge.
            if (y >= 0 && y <= plotHeight)
                result.limits.push_back({slot, y});
        }
    }

    // An excursion's shade runs from its first sample to the sample after it (to its last when
    // it ends the range).
    const double lastIndex = count > 1 ? count - 1 : 1;
    for (const analysis::ChannelAnalysis& channel : analysis.channels) {
        // The analysis counts channels from 1, the slots from 0.
        const int slot = channel.index - 1;
        if (!drawn(slot))
            continue;
        for (const analysis::Excursion& excursion : channel.excursions) {
            // With 11 samples, an excursion of 2 samples from index 3 is shaded from 3 to 5, that
            // is from 0.3 to 0.5 of the plot's width. One that starts at 9 would end at 11 and is
            // held at 10.
            const int end = std::min(excursion.firstSample + excursion.sampleCount, count - 1);
            result.shades.push_back(
                {slot, excursion.firstSample / lastIndex * plotWidth, end / lastIndex * plotWidth});
        }
    }
    return result;
}

} // namespace korvalo::print
