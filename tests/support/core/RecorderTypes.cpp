/*
 * Builds recorder types from plain literals and writes them into the shared user record's device
 * table, which is indexed by column first and row second. Tests build the types with
 * recorderTypeWith and pass them together to setRecorderTypes, which replaces the whole table.
 */
#include "support/core/RecorderTypes.h"

#include "core/state/User.h"

namespace korvalo::test {

RecorderType recorderTypeWith(const QString& name, const std::vector<ChannelText>& channels) {
    RecorderType type;
    type.name = name;
    type.channelCount = static_cast<int>(channels.size());
    type.channelCountText = QString::number(type.channelCount);
    // Channels past kUsedChannels still count in channelCount but get no name or unit.
    for (int c = 0; c < type.channelCount && c < kUsedChannels; ++c) {
        type.channelNames[c] = QString::fromUtf8(channels[c].name);
        type.channelUnits[c] = QString::fromUtf8(channels[c].unit);
    }
    return type;
}

void setRecorderTypes(const std::vector<RecorderType>& types) {
    UserRecord& u = user();
    // Every column is blanked first, so rows of a longer earlier table cannot survive below the
    // new ones.
    for (auto& column : u.DeviceTable)
        column.fill(QString());
    const int rows = std::min(static_cast<int>(types.size()), kDeviceRows);
    u.DeviceTypeCount = static_cast<int16_t>(rows);
    for (int r = 0; r < rows; ++r) {
        const RecorderType& type = types[r];
        u.DeviceTable[device_column::kName][r] = type.name;
        u.DeviceTable[device_column::kChannelCount][r] = type.channelCountText;
        for (int c = 0; c < kUsedChannels; ++c) {
            u.DeviceTable[device_column::channelName(c)][r] = type.channelNames[c];
            u.DeviceTable[device_column::channelUnit(c)][r] = type.channelUnits[c];
        }
    }
}

} // namespace korvalo::test
