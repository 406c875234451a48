/*
 * Writes evenly spaced samples into the shared user record and, separately, sets its display
 * scales; neither step computes statistics.
 */
#include "support/core/HistoryDataset.h"

#include "core/state/User.h"

#include <QString>

#include <cmath>

namespace korvalo::test {

void fillDataset(int count, int channels, int intervalSeconds,
                 const std::function<float(int, int)>& value, const QDateTime& firstTime) {
    // The record isn't reset here, so display settings survive a fill and entries past count keep
    // what they held.
    UserRecord& u = user();
    static const char* const names[] = {"Temperature", "Humidity", "Dew Point", "Probe"};
    static const char* const units[] = {"C", "%RH", "C", "C"};
    u.DataTitle = QStringLiteral("Cold store 3");
    u.RecorderName = QStringLiteral("TH-4");
    u.ChannelCount = static_cast<int16_t>(channels);
    // The name and unit tables have four entries, which caps channels at 4.
    for (int k = 0; k < channels; ++k)
        u.ChannelInfo[k] = {QString::number(k + 1), QString::fromLatin1(names[k]),
                            QString::fromLatin1(units[k]), QString()};
    for (int j = 0; j < count; ++j) {
        u.SampleTime[j] = firstTime.addSecs(qint64(j) * intervalSeconds)
                              .toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        // An empty value function selects a sine wave of 5 around 20 + 10 * k, so slot 1 stays
        // between 25 and 35.
        for (int k = 0; k < channels; ++k)
            u.SampleValue[j][k] =
                value ? value(j, k) : static_cast<float>(20 + 10 * k + 5 * std::sin(j / 50.0 + k));
    }
    u.SampleCount = count;
    u.ViewCount = count;
}

void startupDisplaySettings() {
    UserRecord& u = user();
    // Limits lie in pairs, upper then lower: channel 3 uses entries 6 and 7.
    for (int k = 0; k < 4; ++k) {
        u.DisplayLimit[2 * k] = 120.0f;
        u.DisplayLimit[2 * k + 1] = -40.0f;
        u.LimitAuto[k] = 1;
    }
}

} // namespace korvalo::test
