// Any bytes given to the recorder type table reader leave a table within its bounds, and its
// channel counts are judged as numbers in linear time (the seeds hold 100 000-digit counts).
// The reader starts every load from an empty table, so no reset is needed between inputs.
#include "core/link/DeviceTable.h"
#include "core/link/LimitWord.h"
#include "core/state/User.h"

#include <QBuffer>
#include <QByteArray>

#include <cstdint>
#include <cstdlib>

using namespace korvalo;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    LoadDeviceTable(buffer);
    const UserRecord& u = user();
    if (u.DeviceTypeCount < 0 || u.DeviceTypeCount > kDeviceRows)
        std::abort();
    for (int row = 0; row < u.DeviceTypeCount; ++row) {
        const RecorderType type = recorderType(row);
        // The link probe and every poll read the count field as a decimal number.
        (void)parseDecimalNumber(type.channelCountText);
        for (int channel = 0; channel < kUsedChannels; ++channel)
            (void)type.channelLabel(channel);
    }
    return 0;
}
