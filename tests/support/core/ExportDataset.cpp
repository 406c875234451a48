/*
 * Builds a repeatable dataset in the shared user record: the record is reset, channels and samples
 * are written, and the statistics are computed last.
 */
#include "support/core/ExportDataset.h"

#include "core/state/Statistics.h"
#include "core/state/User.h"

namespace korvalo::test {

void fillDataset(int channels, int samples) {
    resetUser();
    UserRecord& u = user();
    u.DataTitle = QStringLiteral("Cold room \u6E29\u5EA6");
    u.RecorderName = QStringLiteral("Demo recorder");
    u.ChannelCount = static_cast<int16_t>(channels);
    // Only four kinds exist, so channels must lie between 0 and 4.
    const ChannelRecord kinds[] = {
        {QStringLiteral("1"), QStringLiteral("Temperature"), QStringLiteral("\u00B0C"), {}},
        {QStringLiteral("2"), QStringLiteral("Humidity"), QStringLiteral("%RH"), {}},
        {QStringLiteral("3"), QStringLiteral("Dew point"), QStringLiteral("\u00B0C"), {}},
        {QStringLiteral("4"), QStringLiteral("Probe"), QStringLiteral("\u00B0C"), {}},
    };
    for (int k = 0; k < channels; ++k)
        u.ChannelInfo[static_cast<size_t>(k)] = kinds[k];
    u.SampleCount = samples;
    // Times and values depend only on the indexes: sample 1 in slot 1 is 21.5 + 0.125 - 12 - 1 =
    // 8.625.
    for (int j = 0; j < samples; ++j) {
        u.SampleTime[static_cast<size_t>(j)] = sampleTimeText(j);
        for (int k = 0; k < channels; ++k)
            u.SampleValue[static_cast<size_t>(j)][static_cast<size_t>(k)] = sampleValue(j, k);
    }
    u.ViewCount = samples;
    ComputeStatistics();
}

} // namespace korvalo::test
