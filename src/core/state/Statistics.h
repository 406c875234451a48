#pragma once

#include "core/state/UserTypes.h"

#include <array>
#include <span>

namespace korvalo {

// Maximum, minimum and average of one channel slot, as the statistics list shows them.
struct ChannelStatistics {
    double max = 0.0;
    double min = 0.0;
    double average = 0.0;
};

// The statistics of slot over the first count samples of values (count >= 1): extremes compared
// as 32-bit floats with ties never replacing them, the average accumulated as value / count in
// sample order. The historical window, the command line and the analysis all use this one rule.
ChannelStatistics channelStatistics(std::span<const std::array<float, kChannelSlots>> values,
                                    int count, int slot);

// Fills User.ChannelStats from the dataset: maximum, minimum and the average accumulated as
// value / SampleCount in sample order. Does nothing for an empty dataset.
void ComputeStatistics();

} // namespace korvalo
