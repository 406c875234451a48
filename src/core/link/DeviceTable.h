#pragma once

#include <QIODevice>
#include <QString>

namespace korvalo {

// Fills User.DeviceTable and User.DeviceTypeCount from the recorder type table: a count, then
// 11 fields per row (name, a kept but unused column, channel count, then name and unit of
// channels 0 .. 3). Column 11 is never filled; at most 101 rows are kept. Reading errors leave
// entries empty; a count that is not a number leaves the table empty.
void LoadDeviceTable(QIODevice& device);

// Loads from a file; a file that does not exist or cannot be read leaves the table empty.
void LoadDeviceTableFile(const QString& path);

// Column lookups of the chosen row.
QString deviceTypeName(int row);
int deviceChannelCount(int row);
QString deviceChannelName(int row, int channel);
QString deviceChannelUnit(int row, int channel);
// The channel label: name, one space, unit.
QString deviceChannelLabel(int row, int channel);

} // namespace korvalo
