/*
 * Loads the recorder type table from delimited text into the shared user() record and answers
 * lookups from it. A load clears the table, reads the count, then fills the rows field by field
 * through DelimitedReader. The lookups read that same record, so they reflect the latest load.
 */
#include "core/link/DeviceTable.h"

#include "core/files/RegularFile.h"
#include "core/files/TextCodec.h"
#include "core/link/DelimitedReader.h"
#include "core/state/User.h"

#include <QFile>

#include <cmath>
#include <limits>

namespace korvalo {

namespace {

constexpr int kFieldsPerRow = 11;

// The count is read as a 16-bit whole number; a decimal is rounded half to even.
std::optional<int16_t> parseCount(const QByteArray& field) {
    bool ok = false;
    const QByteArray trimmed = field.trimmed();
    const int whole = trimmed.toInt(&ok);
    if (ok && whole >= std::numeric_limits<int16_t>::min() &&
        whole <= std::numeric_limits<int16_t>::max())
        return static_cast<int16_t>(whole);
    // Reached for text that is not a whole number and for whole numbers outside 16 bits; the
    // latter parse here but fail the range check below. "2.5" gives 2 and "3.5" gives 4.
    const double number = trimmed.toDouble(&ok);
    if (!ok || !std::isfinite(number))
        return std::nullopt;
    const double rounded = std::nearbyint(number); // default rounding mode: halves to even
    // The range is checked after rounding and before the cast, because converting an out-of-range
    // double to an integer is undefined.
    if (rounded < std::numeric_limits<int16_t>::min() ||
        rounded > std::numeric_limits<int16_t>::max())
        return std::nullopt;
    return static_cast<int16_t>(rounded);
}

void clearTable(UserRecord& u) {
    for (auto& column : u.DeviceTable)
        column.fill(QString());
    u.DeviceTypeCount = 0;
}

} // namespace

void LoadDeviceTable(QIODevice& device) {
    UserRecord& u = user();
    // Clearing comes first so that each early return below leaves an empty table rather than rows
    // of the previous load.
    clearTable(u);

    DelimitedReader reader(device);
    const auto countField = reader.next();
    if (!countField)
        return;
    const auto count = parseCount(*countField);
    if (!count || *count <= 0)
        return;

    // Rows past index 100 are not stored; the count is kept within the table so every reader
    // of rows 0 .. DeviceTypeCount - 1 stays inside it.
    const int rows = qMin<int>(*count, kDeviceRows);
    // Set before the rows are read, so input that ends early still reports the stated count, with
    // blank entries for what was missing.
    u.DeviceTypeCount = static_cast<int16_t>(rows);
    for (int r = 0; r < rows; ++r) {
        // Rows are told apart by counting fields, not by line ends: a line with only 10 fields
        // would take the first field of the next line as its eleventh.
        for (int c = 0; c < kFieldsPerRow; ++c) {
            const auto field = reader.next();
            if (!field)
                return; // missing fields at the end leave their entries empty
            u.DeviceTable[c][r] = decodeFileText(*field);
        }
    }
}

void LoadDeviceTableFile(const QString& path) {
    QFile file;
    if (!openRegularFile(file, path)) {
        clearTable(user());
        return;
    }
    LoadDeviceTable(file);
}

QString RecorderType::channelLabel(int channel) const {
    if (channel < 0 || channel >= kUsedChannels)
        return QStringLiteral(" ");
    return channelNames[channel] + QLatin1Char(' ') + channelUnits[channel];
}

RecorderType recorderType(int row) {
    RecorderType type;
    // The bound is the table's capacity, not DeviceTypeCount, so a row past the count but inside
    // the table is still read.
    if (row < 0 || row >= kDeviceRows)
        return type;
    const UserRecord& u = user();
    type.name = u.DeviceTable[device_column::kName][row];
    type.channelCountText = u.DeviceTable[device_column::kChannelCount][row];
    bool ok = false;
    const int n = type.channelCountText.trimmed().toInt(&ok);
    type.channelCount = ok ? n : 0;
    for (int c = 0; c < kUsedChannels; ++c) {
        type.channelNames[c] = u.DeviceTable[device_column::channelName(c)][row];
        type.channelUnits[c] = u.DeviceTable[device_column::channelUnit(c)][row];
    }
    return type;
}

int recorderTypeRow(const QString& name) {
    const UserRecord& u = user();
    int found = -1;
    for (int r = 0; r < u.DeviceTypeCount && r < kDeviceRows; ++r) {
        // The search goes on after a match so that a later row of the same name replaces an
        // earlier one.
        if (u.DeviceTable[device_column::kName][r] == name)
            found = r;
    }
    return found;
}

} // namespace korvalo
