#pragma once

// Datasets for the export tests, filled into the process-wide record the way a download or an
// Open leaves it, statistics included.
#include "core/state/Statistics.h"
#include "core/state/User.h"

#include <QDateTime>
#include <QString>

namespace korvalo::test {

inline QString sampleTimeText(int sample) {
    const QDateTime first(QDate(2007, 3, 5), QTime(14, 7, 30));
    return first.addSecs(30LL * sample).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

// Values with halves and negatives, so the "0.00" rounding and the signs show in every form.
inline float sampleValue(int sample, int slot) {
    return 21.5f + 0.125f * static_cast<float>(sample % 97) - 12.0f * static_cast<float>(slot) -
           static_cast<float>(sample % 3);
}

inline void fillDataset(int channels, int samples) {
    resetUser();
    UserRecord& u = user();
    u.DataTitle = QStringLiteral("Cold room \u6E29\u5EA6");
    u.RecorderName = QStringLiteral("Demo recorder");
    u.ChannelCount = static_cast<int16_t>(channels);
    const ChannelRecord kinds[] = {
        {QStringLiteral("1"), QStringLiteral("Temperature"), QStringLiteral("\u00B0C"), {}},
        {QStringLiteral("2"), QStringLiteral("Humidity"), QStringLiteral("%RH"), {}},
        {QStringLiteral("3"), QStringLiteral("Dew point"), QStringLiteral("\u00B0C"), {}},
        {QStringLiteral("4"), QStringLiteral("Probe"), QStringLiteral("\u00B0C"), {}},
    };
    for (int k = 0; k < channels; ++k)
        u.ChannelInfo[static_cast<size_t>(k)] = kinds[k];
    u.SampleCount = samples;
    for (int j = 0; j < samples; ++j) {
        u.SampleTime[static_cast<size_t>(j)] = sampleTimeText(j);
        for (int k = 0; k < channels; ++k)
            u.SampleValue[static_cast<size_t>(j)][static_cast<size_t>(k)] = sampleValue(j, k);
    }
    u.ViewCount = samples;
    ComputeStatistics();
}

// Texts of n spaces, for lines whose space runs are part of the layout.
inline QString spaces(int n) {
    return QString(n, QLatin1Char(' '));
}

} // namespace korvalo::test
