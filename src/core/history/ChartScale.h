#pragma once

#include "core/chart/PointTable.h"
#include "core/state/UserTypes.h"

#include <QString>

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace korvalo::history {

// Scale labels per channel slot: Label4(9 * slot + position), position 0 the top of the scale
// and 8 its bottom.
inline constexpr int kScaleLabelsPerChannel = 9;
inline constexpr int kScaleLabelCount = kScaleLabelsPerChannel * kUsedChannels; // Label4(0 .. 35)
inline constexpr int scaleLabelIndex(int slot, int position) {
    return kScaleLabelsPerChannel * slot + position;
}

// A scale narrower than this is widened by kNarrowWidening on each side.
inline constexpr double kNarrowScale = 0.08;
inline constexpr float kNarrowWidening = 0.5f;
// The automatic scale adds this margin above the highest and below the lowest value.
inline constexpr float kAutoMargin = 5.0f;
// Each curve is drawn this many twips lower than the one of the slot before.
inline constexpr double kCurveOffsetTwips = 3.0;

// A window of consecutive samples of one channel slot: value(k) = first[k * stride].
struct ChannelWindow {
    const float* first = nullptr;
    std::ptrdiff_t stride = kChannelSlots;
    int32_t count = 0;
    float value(int32_t k) const { return first[k * stride]; }
};

// The window of slot `slot` over samples start .. start + count - 1 of the record's dataset.
ChannelWindow datasetWindow(const UserRecord& record, int slot, int32_t start, int32_t count);

// One channel's vertical scale as the chart draws it.
struct ChannelScale {
    float hi = 0;        // top of the scale (ChartMax)
    float lo = 0;        // bottom of the scale (ChartMin)
    bool narrow = false; // widened: only the top and bottom labels carry text
    // Texts of the nine labels, index 0 at the top; "0.00" form.
    std::array<QString, kScaleLabelsPerChannel> labels;
};

// Highest and lowest value of the window (the first sample seeds both). count must be >= 1.
struct ValueRange {
    float hi = 0;
    float lo = 0;
};
ValueRange windowRange(const ChannelWindow& window);

// The scale for a value range: automatic (range plus the margin) or the fixed limits, widened
// when narrower than kNarrowScale. An inverted fixed pair is kept (the curve is drawn upside
// down).
ChannelScale channelScale(ValueRange range, bool automatic, float upLimit, float downLimit);

// The scale of slot `slot` with the record's display settings (LimitAuto, DisplayLimit).
ChannelScale channelScaleFor(const UserRecord& record, int slot, const ChannelWindow& window);

// The nine label texts for a scale from lo to hi; only the ends when narrow.
std::array<QString, kScaleLabelsPerChannel> scaleLabelTexts(float hi, float lo, bool narrow);

// First sample of the chart window from the slider: position p of maximum m, N samples,
// V samples in the window. The window never runs past the last sample.
int32_t windowStart(int32_t sliderPosition, int32_t sliderMaximum, int32_t sampleCount,
                    int32_t viewCount);

// ViewCount after a zoom step (zoomIn: / 1.25, else * 1.25, halves to even), kept within
// 5 .. N. nullopt when zooming out while the window already shows every sample (no redraw).
inline constexpr int32_t kMinViewCount = 5;
std::optional<int32_t> zoomedViewCount(int32_t viewCount, int32_t sampleCount, bool zoomIn);

// Sample of the window under x (twips) on a plot W twips wide, V samples in the window; kept
// inside 0 .. V - 1.
int32_t cursorSample(double x, double plotWidth, int32_t viewCount);
// x of sample k of the window (where the cursor snaps to).
double sampleX(int32_t k, double plotWidth, int32_t viewCount);
// Left edge of the cursor's time label: beside the cursor, or to its left when it would run
// past the plot's right edge.
inline constexpr float kCursorTimeShift = 1530.9f;
double cursorTimeLeft(double cursorX, double plotWidth);

// Points of the window for the historical chart: x(j) = j / (V - 1) * W,
// y(j, c) = H - (v - lo) / (hi - lo) * H + 3 * c. A slot whose scale has no height gets NaN
// y values (nothing is drawn for it). The table is reused to avoid reallocating per redraw.
void buildPointTable(chart::PointTable& table, const std::vector<ChannelWindow>& windows,
                     const std::vector<ChannelScale>& scales, double plotWidth, double plotHeight);

} // namespace korvalo::history
