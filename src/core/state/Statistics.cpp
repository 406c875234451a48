#include "core/state/Statistics.h"

#include "core/state/User.h"

namespace korvalo {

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
    for (int slot = 0; slot < channels; ++slot)
        u.ChannelStats[StatAverage][slot] = u.ChannelStats[StatAverage][slot] / count;

    for (int32_t j = 1; j < count; ++j) {
        for (int slot = 0; slot < channels; ++slot) {
            const float v = u.SampleValue[j][slot];
            // The stored extremes are compared as 32-bit floats; ties never replace them.
            if (v > static_cast<float>(u.ChannelStats[StatMax][slot]))
                u.ChannelStats[StatMax][slot] = v;
            if (v < static_cast<float>(u.ChannelStats[StatMin][slot]))
                u.ChannelStats[StatMin][slot] = v;
            u.ChannelStats[StatAverage][slot] =
                static_cast<double>(v) / count + u.ChannelStats[StatAverage][slot];
        }
    }
}

} // namespace korvalo
