// Any bytes given to the data file reader give either a dataset within the limits or an error,
// and a dataset that is read back by the writer's output unchanged. An accepted file then goes
// through what the historical window computes from it: statistics, the list, scales and points.
#include "core/files/DataFile.h"
#include "core/history/ChartScale.h"
#include "core/history/FactList.h"
#include "core/state/Statistics.h"
#include "core/state/User.h"

#include <QByteArray>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

using namespace korvalo;

namespace {

bool sameBits(float a, float b) {
    // NaN payloads need not survive; every other value must keep every bit.
    if (a != a && b != b)
        return true;
    return std::memcmp(&a, &b, sizeof a) == 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const DataFileReadResult read = parseDataFile(bytes);
    if (!read.ok())
        return 0;
    const DataFileContent& c = read.content;
    if (c.ChannelCount < 0 || c.ChannelCount > kDataFileMaxChannels || c.SampleCount < 0 ||
        c.SampleCount > kDataFileMaxSamples ||
        c.SampleTime.size() != static_cast<size_t>(c.SampleCount) ||
        c.SampleValue.size() != static_cast<size_t>(c.SampleCount))
        std::abort();

    const DataFileReadResult again = parseDataFile(encodeDataFile(viewOf(c)));
    if (!again.ok() || again.content.ChannelCount != c.ChannelCount ||
        again.content.SampleCount != c.SampleCount)
        std::abort();
    for (int j = 0; j < c.SampleCount; ++j)
        for (int s = 0; s < c.ChannelCount; ++s)
            if (!sameBits(again.content.SampleValue[j][s], c.SampleValue[j][s]))
                std::abort();

    UserRecord& u = user();
    copyIntoRecord(c, u);
    ComputeStatistics();
    (void)history::buildFactRows(u);
    if (u.SampleCount >= 2) {
        std::vector<history::ChannelWindow> windows;
        std::vector<history::ChannelScale> scales;
        for (int slot = 0; slot < u.ChannelCount; ++slot) {
            u.LimitAuto[slot] = static_cast<int16_t>((size >> slot) & 1); // both kinds of scale
            windows.push_back(history::datasetWindow(u, slot, 0, u.SampleCount));
            scales.push_back(history::channelScaleFor(u, slot, windows.back()));
        }
        chart::PointTable table;
        history::buildPointTable(table, windows, scales, 7695, 7650);
    }
    return 0;
}
