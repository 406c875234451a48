/*
 * Fills the shared state record with a synthetic recording, then derives the chart scales from its
 * extremes. The scales read ChannelStats, so they must come after ComputeStatistics. Nothing is
 * reset first, so fields not written here keep their values.
 */
#include "support/core/PrintDataset.h"

#include "core/state/Statistics.h"
#include "core/state/User.h"

#include <QDateTime>

#include <cmath>

namespace korvalo::test {

namespace {
// Four names and four units: a larger channel count would read past both arrays.
const char* const kNames[] = {"Temp", "Humidity", "Dew", "Probe"};
const char* const kUnits[] = {"C", "%RH", "C", "C"};
} // namespace

void loadPrintDataset(int channels, int samples) {
    UserRecord& data = user();
    data.DataTitle = QStringLiteral("Cold store");
    data.RecorderName = QStringLiteral("TH-4");
    data.ChannelCount = static_cast<int16_t>(channels);
    for (int c = 0; c < channels; ++c) {
        data.ChannelInfo[size_t(c)].Number = QString::number(c + 1);
        data.ChannelInfo[size_t(c)].Name = QString::fromLatin1(kNames[c]);
        data.ChannelInfo[size_t(c)].Unit = QString::fromLatin1(kUnits[c]);
    }
    const QDateTime first(QDate(2007, 3, 5), QTime(14, 0, 0));
    for (int j = 0; j < samples; ++j) {
        data.SampleTime[size_t(j)] =
            first.addSecs(60 * j).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        // Channel c swings at most 5 around 20 + 10c, shifted by c radians so the curves differ in
        // phase.
        for (int c = 0; c < channels; ++c)
            data.SampleValue[size_t(j)][size_t(c)] =
                static_cast<float>(20.0 + 10.0 * c + 5.0 * std::sin(j * 0.05 + c));
    }
    data.SampleCount = samples;
    data.ViewCount = samples;
    ComputeStatistics();
    // Leaves 5 units free above and below the curve: extremes of 25 and 15 give a scale from 10 to
    // 30.
    for (int c = 0; c < channels; ++c) {
        data.ChartMax[size_t(c)] = static_cast<float>(data.ChannelStats[StatMax][size_t(c)] + 5);
        data.ChartMin[size_t(c)] = static_cast<float>(data.ChannelStats[StatMin][size_t(c)] - 5);
    }
}

} // namespace korvalo::test
