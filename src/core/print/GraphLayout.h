#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace korvalo::print {

// The graph page is laid out in millimetres on a reference A4 portrait page and stretched to
// the canvas: kx = width / 11907 twips, ky = height / 16839.9 twips (kept as a 32-bit float).
inline constexpr double kReferenceWidthTwips = 11907.0;
inline constexpr double kReferenceHeightTwips = 16839.9;
struct GraphStretch {
    double kx = 1.0;
    float ky = 1.0f;
};
GraphStretch graphStretch(double canvasWidthTwips, double canvasHeightTwips);

// Plot area and scale levels, in reference millimetres.
inline constexpr double kPlotLeft = 20.0;
inline constexpr double kPlotWidth = 170.0;
inline constexpr double kPlotRight = kPlotLeft + kPlotWidth;
inline constexpr double kPlotTop = 75.0;
inline constexpr double kPlotHeight = 190.0;
inline constexpr double kPlotBottom = kPlotTop + kPlotHeight;
inline constexpr int kLevelCount = 9; // levels 0 (bottom) .. 8 (top)
inline constexpr double kLevelStep = 23.75;
inline constexpr double levelY(int level) {
    return kPlotBottom - kLevelStep * level;
}
inline constexpr double kTickLeft = 19.5;
inline constexpr double kTimeTickBottom = 265.5;
inline constexpr int kTimeLabelCount = 5;
inline constexpr double kTimeLabelShift = 11.0; // a time label starts this far left of its tick
inline constexpr double kTimeLabelY = 267.0;

// Header block and per-channel scale columns.
inline constexpr double kGraphHeaderX = 31.7;
inline constexpr double graphRowY(int row) {
    return 10.0 + 5.5 * row;
}
inline constexpr double scaleColumnX(int printedIndex) {
    return 11.0 + 12.0 * printedIndex;
}
inline constexpr double kScaleCaptionY = 65.0;
// The second caption line of odd printed channels, when the captions do not fit on one, and
// the largest size of both caption lines then.
inline constexpr double kScaleCaptionSecondY = 68.0;
inline constexpr double kCaptionLinesPointSize = 7.0;
// A scale label sits 4 mm above its level line.
inline constexpr double scaleLabelY(int level) {
    return levelY(level) - 4.0;
}

// Each slot's curve lies 0.1 mm lower than the one of the slot before, so equal curves stay
// visibly apart.
inline constexpr double kCurveSlotOffset = 0.1;

// Slots printed on the graph page, in ascending order: slot i when PrintChannel(i + 1) >= 1.
std::vector<int> printedSlots(const std::array<int16_t, 5>& printChannel, int channelCount);

// Sample positions (0 .. V - 1) of the five time labels: k * (V - 1) / 4, halves to even.
// nullopt when the window has fewer than two samples (there is no time axis).
std::optional<std::array<int, kTimeLabelCount>> timeLabelPositions(int32_t viewCount);

// x of time position t on a window of V >= 2 samples.
double timeX(int32_t position, int32_t viewCount);

// y of a value on the scale chartMin .. chartMax of a slot; nullopt when the scale has no
// height (the drawing stops there).
std::optional<float> curveY(float value, float chartMax, float chartMin, int slot);

} // namespace korvalo::print
