#pragma once

#include "core/state/UserTypes.h"

#include <QString>

#include <array>
#include <cstdint>

namespace korvalo::print {

// What the printouts take from the historical chart: its window of samples, its scales and the
// texts of its scale labels.
struct ChartWindow {
    int32_t start = 0;     // first sample of the window
    int32_t viewCount = 0; // samples in the window
    std::array<float, kChannelSlots> chartMax{};
    std::array<float, kChannelSlots> chartMin{};
    // Label4(9 * slot + position): position 0 is the top of the slot's scale, 8 its bottom.
    std::array<QString, 9 * kUsedChannels> scaleLabels;

    const QString& scaleLabel(int slot, int level) const {
        return scaleLabels[size_t(9 * slot + 8 - level)];
    }
};

// The window the chart shows from the dataset's current state: `start`, ViewCount, and the
// ChartMax / ChartMin the chart left in the record; label texts must be filled by the caller.
ChartWindow chartWindowOf(const UserRecord& data, int32_t start);

// Every sample of the dataset with automatic scales, computed as the chart computes them.
ChartWindow wholeDatasetChart(const UserRecord& data);

} // namespace korvalo::print
