#pragma once

#include <QString>

#include <cstdint>

namespace korvalo {

// Capacity of the historical dataset, held for the whole run so loading never grows anything.
inline constexpr int kMaxSamples = 30001;
inline constexpr int kChannelSlots = 5; // slots 0 .. 4, of which 0 .. 3 carry channels
inline constexpr int kUsedChannels = 4;

// Device table: 12 text columns x 101 rows.
inline constexpr int kDeviceColumns = 12;
inline constexpr int kDeviceRows = 101;

// Booleans kept in the record follow the recorder software's convention: true is -1.
inline constexpr int16_t kTrue = -1;
inline constexpr int16_t kFalse = 0;

struct ChannelRecord {
    QString Number; // recorder channel number as text, counted from 1
    QString Name;
    QString Unit;
    QString Reserved; // never written, never read, never stored
};

enum StatRow { StatMax = 0, StatMin = 1, StatAverage = 2 };

// The state record is defined in User.h; code that only passes it along names it here, so
// editing its fields recompiles only the code that reads or writes them.
struct UserRecord;

// The one state record of the process.
UserRecord& user();

// Puts the record back to its start-up state (everything zero or empty). Tests use it to begin
// each case from a fresh start; the application never calls it.
void resetUser();

} // namespace korvalo
