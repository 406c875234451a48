#include "core/state/Statistics.h"

#include "core/state/User.h"

namespace korvalo {

ChannelStatistics channelStatistics(std::span<const std::array<float, kChannelSlots>> values,
                                    int count, int slot) {
    ChannelStatistics stats;
    const double first = static_cast<double>(values[0][slot]);
    stats.max = first;
    stats.min = first;
    stats.average = first / count;
    for (int j = 1; j < count; ++j) {
        const float v = values[j][slot];
        // The stored extremes are compared as 32-bit floats; ties never replace them.
        if (v > static_cast<float>(stats.max))
            stats.max = v;
        if (v < static_cast<float>(stats.min))
            stats.min = v;
        stats.average = static_cast<double>(v) / count + stats.average;
    }
    return stats;
}

void ComputeStatistics() {
    UserRecord& u = user();
    const int32_t count = u.SampleCount;
    if (count <= 0)
        return;

    // All four slots start from sample 0, whatever the channel count; slots past the count keep
    // these seeds, which no view shows.
    for (int row = StatMax; row <= StatAverage; ++row)
        for (int slot = 0; slot < kUsedChannels; ++slot)
            u.ChannelStats[row][slot] = static_cast<double>(u.SampleValue[0][slot]);

    const int channels = qBound<int>(0, u.ChannelCount, kChannelSlots);
    for (int slot = 0; slot < channels; ++slot) {
        const ChannelStatistics stats = channelStatistics(u.SampleValue, count, slot);
        u.ChannelStats[StatMax][slot] = stats.max;
        u.ChannelStats[StatMin][slot] = stats.min;
        u.ChannelStats[StatAverage][slot] = stats.average;
    }
}

} // namespace korvalo
