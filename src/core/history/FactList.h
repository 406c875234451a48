#pragma once

#include <QString>

#include <vector>

namespace korvalo {
struct UserRecord;
}

namespace korvalo::history {

// One row of the historical window's list of facts and statistics.
struct FactRow {
    QString label;
    QString value;
};

// The rows of the list for the dataset in the record, in display order: seven facts, then six
// rows per channel slot (number, name, unit, maximum, minimum, average). Reads ChannelStats as
// they are, so run ComputeStatistics first. Empty for an empty dataset.
std::vector<FactRow> buildFactRows(const UserRecord& record);

// The recording interval between two time texts as "HH-MM-SS": the time of day of
// 1999-01-01 00:00:00 plus the seconds from first to second, so 24 hours and more wrap and a
// negative interval shows as the time before midnight. "00-00-00" when a text is not a
// date-time.
QString intervalTimeText(const QString& first, const QString& second);

} // namespace korvalo::history
