/*
 * Turns counts and values into places on the graph page, in reference millimetres, and gives the
 * factors that stretch that page to the canvas. No state is kept between calls.
 */
#include "core/print/GraphLayout.h"

#include "core/history/ValueText.h"
#include "core/state/UserTypes.h"

#include <algorithm>

namespace korvalo::print {

GraphStretch graphStretch(double canvasWidthTwips, double canvasHeightTwips) {
    return {canvasWidthTwips / kReferenceWidthTwips,
            static_cast<float>(canvasHeightTwips / kReferenceHeightTwips)};
}

std::vector<int> printedSlots(const std::array<int16_t, 5>& printChannel, int channelCount) {
    std::vector<int> chosen;
    const int channels = std::clamp(channelCount, 0, kUsedChannels);
    for (int i = 0; i < channels; ++i) {
        if (printChannel[size_t(i + 1)] >= 1)
            chosen.push_back(i);
    }
    return chosen;
}

std::optional<std::array<int, kTimeLabelCount>> timeLabelPositions(int32_t viewCount) {
    if (viewCount < 2)
        return std::nullopt;
    // With 11 samples the step is 2.5, so the labels fall on positions 0, 2, 5, 8 and 10.
    const double step = (viewCount - 1) / 4.0;
    std::array<int, kTimeLabelCount> positions{};
    for (int k = 0; k < kTimeLabelCount; ++k)
        positions[size_t(k)] = static_cast<int>(history::roundHalfEven(k * step));
    return positions;
}

double timeX(int32_t position, int32_t viewCount) {
    // Position 0 gives 20 mm and the last position 190 mm; a window of one sample would divide by
    // zero here.
    return kPlotLeft + kPlotWidth * position / (viewCount - 1);
}

std::optional<float> curveY(float value, float chartMax, float chartMin, int slot) {
    const float span = chartMax - chartMin;
    // Equal limits would divide by zero below.
    if (span == 0.0f)
        return std::nullopt;
    return static_cast<float>(kPlotBottom - kPlotHeight * (value - chartMin) / span +
                              kCurveSlotOffset * slot);
}

} // namespace korvalo::print
