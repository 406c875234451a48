/*
 * Turns a stretch of one slot's samples into what a chart draws: a vertical scale with label
 * texts, and curve points in plot coordinates. A window made by datasetWindow goes to
 * channelScaleFor, which finds its range and passes it to channelScale; buildPointTable then
 * places the windows' values on those scales. The slider, zoom and cursor functions are plain
 * arithmetic on sample counts and share no state.
 */
#include "core/history/ChartScale.h"

#include "core/history/ValueText.h"
#include "core/state/User.h"

#include <QtGlobal>

#include <cmath>
#include <limits>

namespace korvalo::history {

// The window points into the record's own samples, so it holds only while those stay in place.
// Stepping by kChannelSlots relies on the sample rows lying end to end in memory.
ChannelWindow datasetWindow(const UserRecord& record, int slot, int32_t start, int32_t count) {
    ChannelWindow window;
    window.first = record.SampleValue[static_cast<std::size_t>(start)].data() + slot;
    window.stride = kChannelSlots;
    window.count = count;
    return window;
}

ValueRange windowRange(const ChannelWindow& window) {
    ValueRange range{window.value(0), window.value(0)};
    // A NaN compares false both ways, so one after the first sample leaves the range alone.
    for (int32_t k = 1; k < window.count; ++k) {
        const float v = window.value(k);
        if (v > range.hi)
            range.hi = v;
        if (v < range.lo)
            range.lo = v;
    }
    return range;
}

std::array<QString, kScaleLabelsPerChannel> scaleLabelTexts(float hi, float lo, bool narrow) {
    std::array<QString, kScaleLabelsPerChannel> labels;
    if (narrow) {
        labels[0] = fixed2Text(hi);
        labels[kScaleLabelsPerChannel - 1] = fixed2Text(lo);
        return labels;
    }
    const float span = hi - lo;
    for (int i = 0; i < kScaleLabelsPerChannel; ++i) {
        // Computed in 32-bit floats, as the scale itself is kept.
        const float value = span * static_cast<float>(i) / 8.0f + lo;
        // i counts up from the bottom while labels run from the top: for a scale of 0 to 20, i = 2
        // gives 5 and lands in labels[6].
        labels[kScaleLabelsPerChannel - 1 - i] = fixed2Text(value);
    }
    return labels;
}

ChannelScale channelScale(ValueRange range, bool automatic, float upLimit, float downLimit) {
    ChannelScale scale;
    if (automatic) {
        scale.hi = range.hi + kAutoMargin;
        scale.lo = range.lo - kAutoMargin;
    } else {
        scale.hi = upLimit;
        scale.lo = downLimit;
    }
    const float span = scale.hi - scale.lo;
    // An inverted pair has a negative span, so it is widened too: 0 over 20 becomes 0.5 over 19.5,
    // still inverted.
    if (static_cast<double>(span) < kNarrowScale) {
        scale.hi += kNarrowWidening;
        scale.lo -= kNarrowWidening;
        scale.narrow = true;
    }
    scale.labels = scaleLabelTexts(scale.hi, scale.lo, scale.narrow);
    return scale;
}

ChannelScale channelScaleFor(const UserRecord& record, int slot, const ChannelWindow& window) {
    // The range is taken even with fixed limits, so the window needs a sample either way. Slot 1
    // has its upper limit at index 2 and its lower at 3.
    return channelScale(windowRange(window), record.LimitAuto[slot] == 1,
                        record.DisplayLimit[2 * slot], record.DisplayLimit[2 * slot + 1]);
}

int32_t windowStart(int32_t sliderPosition, int32_t sliderMaximum, int32_t sampleCount,
                    int32_t viewCount) {
    if (sliderMaximum <= 0)
        return 0;
    const double p = sliderPosition;
    const double m = sliderMaximum;
    const double n = sampleCount;
    // With 100 samples, 20 in view and a maximum of 100, position 81 gives 101 and pins the window
    // to start at 80; position 50 goes on to 49.5, rounded to 50.
    if (p * n / m + viewCount > n)
        return sampleCount - viewCount;
    const auto start = static_cast<int32_t>(roundHalfEven((n - 1) * p / m));
    return qBound<int32_t>(0, start, sampleCount - viewCount);
}

std::optional<int32_t> zoomedViewCount(int32_t viewCount, int32_t sampleCount, bool zoomIn) {
    int64_t next = 0;
    if (zoomIn) {
        next = roundHalfEven(viewCount / 1.25);
    } else {
        if (viewCount >= sampleCount)
            return std::nullopt;
        next = roundHalfEven(viewCount * 1.25);
    }
    if (next < kMinViewCount)
        next = kMinViewCount;
    // Capped after the minimum is applied, so a dataset of 3 samples gives 3, not 5.
    if (next > sampleCount)
        next = sampleCount;
    return static_cast<int32_t>(next);
}

int32_t cursorSample(double x, double plotWidth, int32_t viewCount) {
    if (plotWidth <= 0 || viewCount < 2)
        return 0;
    const int64_t k = roundHalfEven(x / plotWidth * (viewCount - 1));
    return static_cast<int32_t>(qBound<int64_t>(0, k, int64_t{viewCount} - 1));
}

double sampleX(int32_t k, double plotWidth, int32_t viewCount) {
    if (viewCount < 2)
        return 0;
    return static_cast<double>(k) / (viewCount - 1) * plotWidth;
}

double cursorTimeLeft(double cursorX, double plotWidth) {
    if (cursorX + kCursorTimeShift > plotWidth)
        return cursorX - kCursorTimeShift;
    return cursorX;
}

void buildPointTable(chart::PointTable& table, const std::vector<ChannelWindow>& windows,
                     const std::vector<ChannelScale>& scales, double plotWidth, double plotHeight) {
    const int channels = static_cast<int>(windows.size());
    const int32_t count = channels > 0 ? windows.front().count : 0;
    table.count = count;
    table.channels = channels;
    const int columns = channels + 1;
    table.cells.resize(static_cast<std::size_t>(count) * columns);
    // Taken after the resize, which may move the cells. Each row is x followed by one y per
    // channel.
    float* row = table.cells.data();
    // A single sample divides by 1 instead of 0 and sits at x = 0.
    const double lastIndex = count > 1 ? count - 1 : 1;
    for (int32_t j = 0; j < count; ++j, row += columns)
        row[0] = static_cast<float>(j / lastIndex * plotWidth);
    for (int c = 0; c < channels; ++c) {
        const double lo = scales[c].lo;
        const double span = static_cast<double>(scales[c].hi) - lo;
        const double offset = kCurveOffsetTwips * c;
        float* cell = table.cells.data() + c + 1;
        if (span == 0) {
            // An inverted pair one apart widens to no height at all: nothing to draw.
            for (int32_t j = 0; j < count; ++j, cell += columns)
                *cell = std::numeric_limits<float>::quiet_NaN();
            continue;
        }
        const ChannelWindow& window = windows[c];
        // On a plot 1000 high with a scale of 0 to 10, 2.5 in the second window gives 1000 - 250 +
        // 3 = 753.
        for (int32_t j = 0; j < count; ++j, cell += columns)
            *cell = static_cast<float>(plotHeight - (window.value(j) - lo) / span * plotHeight +
                                       offset);
    }
}

} // namespace korvalo::history
