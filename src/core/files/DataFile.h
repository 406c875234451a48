#pragma once

// Reader and writer of the ".vrd" data files: one field per line (quoted text, whole number or
// measurement), in the order title, recorder name, channel count C, three texts per channel,
// sample count N, then per sample its time text and C measurements.

#include "core/files/AtomicFileWriter.h"
#include "core/state/UserTypes.h"

#include <QByteArray>
#include <QIODevice>
#include <QString>

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace korvalo {

// Limits a file must keep to be read (the dataset's capacity).
inline constexpr int kDataFileMaxChannels = kUsedChannels; // 4
inline constexpr int kDataFileMaxSamples = kMaxSamples;    // 30001
// A file larger than this cannot be a data file within the limits above (its texts would be
// absurdly long); it is rejected before it is read into memory.
inline constexpr qint64 kDataFileMaxBytes = 64 * 1024 * 1024;

// A dataset read from a file, sized to what the file holds (SampleTime and SampleValue have
// SampleCount entries; channel slots at or beyond ChannelCount are empty).
struct DataFileContent {
    QString DataTitle;
    QString RecorderName;
    int16_t ChannelCount = 0;
    std::array<ChannelRecord, kChannelSlots> ChannelInfo{};
    int32_t SampleCount = 0;
    std::vector<QString> SampleTime;
    std::vector<std::array<float, kChannelSlots>> SampleValue; // [sample][slot]
};

// What the writer writes: a view of any dataset-like storage (the User record, a
// DataFileContent, the online recording's buffers). SampleTime and SampleValue must hold at
// least SampleCount entries; only slots 0 .. ChannelCount - 1 are written.
struct DatasetView {
    QString DataTitle;
    QString RecorderName;
    int ChannelCount = 0;
    std::span<const ChannelRecord> ChannelInfo; // >= ChannelCount entries
    int SampleCount = 0;
    std::span<const QString> SampleTime;                           // >= SampleCount entries
    std::span<const std::array<float, kChannelSlots>> SampleValue; // >= SampleCount entries
};

DatasetView viewOf(const UserRecord& record);
DatasetView viewOf(const DataFileContent& content);

// --- Reading ----------------------------------------------------------------------------

enum class DataFileError {
    None,
    CannotOpen,      // missing, unreadable, a folder, or larger than kDataFileMaxBytes
    MissingField,    // the file ends before the last field
    BadNumber,       // a count or measurement that does not convert to its type
    TooManyChannels, // C > 4 (or negative)
    TooManySamples,  // N > 30001 (or negative)
};

struct DataFileReadResult {
    DataFileError error = DataFileError::None;
    int line = 0;            // 1-based line of the offending field, 0 when none applies
    DataFileContent content; // complete only when error is None
    bool ok() const { return error == DataFileError::None; }
};

// Parses a whole file's bytes. Texts are UTF-8, or the legacy 8-bit code page when the bytes are
// not valid UTF-8. Lines end in CR LF or LF; a missing last line end and lines after the last
// sample are accepted.
DataFileReadResult parseDataFile(const QByteArray& bytes);
// Reads a device from its current position, line by line: a channel or sample count beyond the
// limits is refused at its line, without the lines after it being read. A seekable device is
// read again as the legacy code page when a line turns out not to be UTF-8; a sequential one
// is first read into memory (within kDataFileMaxBytes).
DataFileReadResult readDataFile(QIODevice& device);
// Reads the file at path (exactly that path: the caller applies StripExtension).
DataFileReadResult readDataFile(const QString& path);

// A short English description of an error, for logs and the command line.
QString dataFileErrorText(const DataFileReadResult& result);

// Replaces the dataset fields of record with content, field by field (entries beyond the
// content's counts keep what they held), and sets ViewCount = SampleCount.
void copyIntoRecord(const DataFileContent& content, UserRecord& record);

// --- Writing ----------------------------------------------------------------------------

// The file's bytes: texts in UTF-8, lines ended by CR LF, every measurement in the shortest
// form that reads back as the same 32-bit float.
QByteArray encodeDataFile(const DatasetView& dataset);
// Writes the data file through writeFileAtomically: a failed save leaves any previous file as
// it was.
FileWriteResult writeDataFile(const QString& path, const DatasetView& dataset);

// --- Single fields (for writers that stream) ----------------------------------------------

// A measurement without its line end: shortest round-trip form, "." as decimal separator,
// "-" when negative (including -0), exponent form where it is shorter ("1e-45").
QByteArray encodeMeasurement(float value);

} // namespace korvalo
