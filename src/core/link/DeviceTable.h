#pragma once

#include <QIODevice>
#include <QString>

#include <array>

namespace korvalo {

// The columns of User.DeviceTable[column][row], the only place that knows them: type name, a
// kept but unused column, the channel count as written, then name and unit of channels 0 .. 3.
namespace device_column {
inline constexpr int kName = 0;
inline constexpr int kReserved = 1;
inline constexpr int kChannelCount = 2;
inline constexpr int channelName(int channel) {
    return 3 + 2 * channel;
}
inline constexpr int channelUnit(int channel) {
    return 4 + 2 * channel;
}
} // namespace device_column

// One row of the recorder type table.
struct RecorderType {
    QString name;
    // The channel count as the table holds it (a decimal text): the live-values request and
    // the recorder read take it as written.
    QString channelCountText;
    int channelCount = 0; // the text as a whole number; 0 when it is not one
    std::array<QString, 4> channelNames;
    std::array<QString, 4> channelUnits;

    // The channel label: name, one space, unit.
    QString channelLabel(int channel) const;
};

// Fills User.DeviceTable and User.DeviceTypeCount from the recorder type table: a count, then
// 11 fields per row (name, a kept but unused column, channel count, then name and unit of
// channels 0 .. 3). Column 11 is never filled; at most 101 rows are kept. Reading errors leave
// entries empty; a count that is not a number leaves the table empty.
void LoadDeviceTable(QIODevice& device);

// Loads from a file; a file that does not exist or cannot be read leaves the table empty.
void LoadDeviceTableFile(const QString& path);

// A row of the table; an empty type for a row outside it.
RecorderType recorderType(int row);
// The row of the type named name among the table's rows, the last one when several match (as
// the port dialog picks it); -1 when none does.
int recorderTypeRow(const QString& name);

} // namespace korvalo
