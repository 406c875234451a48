/*
 * Turns the one-field-per-line text of a data file into a DataFileContent, or into an error with a
 * line number. Paths, open devices and byte arrays all lead to readSeekable(), which reads as
 * UTF-8 and, when the bytes do not fit, seeks back and reads again as Cp1252. Each reading has its
 * own DataFileLines, which supplies decoded lines, and its own Parser, which takes them in a fixed
 * order and stops at the first failure. The remaining functions word the errors, copy content into
 * the state record and build dataset views.
 */
#include "core/files/DataFile.h"

#include "core/files/DataFileFields.h"
#include "core/files/DataFileLines.h"
#include "core/files/FilesLogging.h"
#include "core/state/User.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <limits>
#include <optional>
#include <utility>

namespace korvalo {

namespace {

using Codec = DataFileLines::Codec;

class Parser {
public:
    explicit Parser(DataFileLines& lines) : m_lines(lines) {}

    // Fills content; on failure error and line say why and where, and content is partial.
    bool parse(DataFileContent& c) {
        // The fields have no tags, so position alone gives a line its meaning. Two channels and
        // three samples take 2 + 1 + 2*3 + 1 + 3*(1 + 2) = 19 lines.
        if (!readText(c.DataTitle) || !readText(c.RecorderName))
            return false;
        int64_t channels = 0;
        // The int16_t range applies before the channel limit, so 40000 fails as BadNumber while -1
        // converts and fails as TooManyChannels.
        if (!readWhole(channels, std::numeric_limits<int16_t>::min(),
                       std::numeric_limits<int16_t>::max()))
            return false;
        if (channels < 0 || channels > kDataFileMaxChannels)
            return fail(DataFileError::TooManyChannels);
        c.ChannelCount = static_cast<int16_t>(channels);
        for (int i = 0; i < c.ChannelCount; ++i) {
            ChannelRecord& channel = c.ChannelInfo[i];
            if (!readText(channel.Number) || !readText(channel.Name) || !readText(channel.Unit))
                return false;
        }
        int64_t samples = 0;
        if (!readWhole(samples, std::numeric_limits<int32_t>::min(),
                       std::numeric_limits<int32_t>::max()))
            return false;
        // Checked before the resize below, so that a huge count in a short file cannot demand the
        // memory for it.
        if (samples < 0 || samples > kDataFileMaxSamples)
            return fail(DataFileError::TooManySamples);
        c.SampleCount = static_cast<int32_t>(samples);
        c.SampleTime.resize(c.SampleCount);
        // Slots from ChannelCount up to kChannelSlots keep this zero; the loop fills only the
        // channels the file has.
        c.SampleValue.assign(c.SampleCount, std::array<float, kChannelSlots>{});
        for (int j = 0; j < c.SampleCount; ++j) {
            if (!readText(c.SampleTime[j]))
                return false;
            for (int s = 0; s < c.ChannelCount; ++s) {
                const QString* field = nextField();
                if (!field)
                    return false;
                const std::optional<float> value = datafile::parseMeasurement(*field);
                if (!value)
                    return fail(DataFileError::BadNumber);
                c.SampleValue[j][s] = *value;
            }
        }
        return true;
    }

    // Both are set together by fail() and mean something only after parse() has returned false.
    DataFileError error = DataFileError::None;
    int line = 0;

private:
    // A null line can also mean bytes that are not UTF-8 or a passed size limit. MissingField is
    // recorded for these too, so readWith() must look at the flags of DataFileLines before it uses
    // the error.
    const QString* nextField() {
        const QString* field = m_lines.next();
        if (!field)
            fail(DataFileError::MissingField);
        return field;
    }

    bool readText(QString& target) {
        const QString* field = nextField();
        if (!field)
            return false;
        // toString() makes a copy, needed because the line's storage is reused by the next call of
        // next().
        target = datafile::textOfField(*field).toString();
        return true;
    }

    bool readWhole(int64_t& target, int64_t minimum, int64_t maximum) {
        const QString* field = nextField();
        if (!field)
            return false;
        const std::optional<int64_t> value = datafile::parseWholeNumber(*field, minimum, maximum);
        if (!value)
            return fail(DataFileError::BadNumber);
        target = *value;
        return true;
    }

    bool fail(DataFileError why) {
        // Returns false in every case, so that callers can report and leave in one statement.
        error = why;
        // A missing field lies one line past the end.
        line = why == DataFileError::MissingField ? m_lines.line() + 1 : m_lines.line();
        return false;
    }

    DataFileLines& m_lines;
};

DataFileReadResult cannotOpen() {
    DataFileReadResult failed;
    failed.error = DataFileError::CannotOpen;
    return failed;
}

// One reading of a seekable device from start in codec; nothing when the codec does not fit
// (a line or the rest of the file is not UTF-8).
std::optional<DataFileReadResult> readWith(QIODevice& device, qint64 start, Codec codec) {
    if (!device.seek(start))
        return cannotOpen();
    DataFileLines lines(device, codec);
    Parser parser(lines);
    DataFileReadResult result;
    const bool parsed = parser.parse(result.content);
    // Tested ahead of the parser's own error, which would call the cut-off a missing field.
    if (lines.tooLarge())
        return cannotOpen();
    // Lines after the last sample are not parsed but still decide the codec: one that is not UTF-8
    // there means the texts already read need Cp1252 as well. That search can itself pass the size
    // limit, hence the second look at tooLarge().
    if (lines.notUtf8() || (parsed && codec == Codec::Utf8 && !lines.restDecodes()))
        return lines.tooLarge() ? std::optional(cannotOpen()) : std::nullopt;
    if (!parsed) {
        result.error = parser.error;
        result.line = parser.line;
        result.content = DataFileContent{};
    }
    return result;
}

DataFileReadResult readSeekable(QIODevice& device) {
    const qint64 start = device.pos();
    // UTF-8 has to come first because Cp1252 accepts any bytes: the UTF-8 pair C3 A9 for "é" would
    // pass as "Ã©" and never be noticed.
    if (std::optional<DataFileReadResult> utf8 = readWith(device, start, Codec::Utf8))
        return std::move(*utf8);
    // Always holds a value, since only a reading as Codec::Utf8 can return nothing.
    return *readWith(device, start, Codec::Cp1252);
}

} // namespace

DataFileReadResult parseDataFile(const QByteArray& bytes) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return readSeekable(buffer);
}

DataFileReadResult readDataFile(QIODevice& device) {
    if (!device.isOpen() && !device.open(QIODevice::ReadOnly))
        return cannotOpen();
    if (!device.isSequential()) {
        // Counted from the current position, where reading starts, not from the beginning of the
        // device.
        if (device.size() - device.pos() > kDataFileMaxBytes)
            return cannotOpen();
        return readSeekable(device);
    }
    // A pipe cannot be read twice: its bytes are kept (within the size limit) and read from
    // memory.
    const QByteArray bytes = device.read(kDataFileMaxBytes + 1);
    // One byte more than the limit was requested, which tells input of exactly the limit from
    // input beyond it.
    if (bytes.size() > kDataFileMaxBytes)
        return cannotOpen();
    return parseDataFile(bytes);
}

DataFileReadResult readDataFile(const QString& path) {
    if (QFileInfo(path).isDir())
        return cannotOpen();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return cannotOpen();
    QElapsedTimer timer;
    timer.start();
    DataFileReadResult result = readDataFile(file);
    qCDebug(filesLog, "read %s: %lld bytes, %d samples, %s, %lld ms", qUtf8Printable(path),
            static_cast<long long>(file.size()), result.content.SampleCount,
            qUtf8Printable(dataFileErrorText(result)), static_cast<long long>(timer.elapsed()));
    return result;
}

QString dataFileErrorText(const DataFileReadResult& result) {
    QString text;
    switch (result.error) {
    case DataFileError::None:
        return QStringLiteral("no error");
    case DataFileError::CannotOpen:
        return QStringLiteral("the file cannot be read");
    case DataFileError::MissingField:
        text = QStringLiteral("the file ends early");
        break;
    case DataFileError::BadNumber:
        text = QStringLiteral("a number does not convert");
        break;
    case DataFileError::TooManyChannels:
        text = QStringLiteral("the channel count is not 0 .. %1").arg(kDataFileMaxChannels);
        break;
    case DataFileError::TooManySamples:
        text = QStringLiteral("the sample count is not 0 .. %1").arg(kDataFileMaxSamples);
        break;
    }
    return result.line > 0 ? QStringLiteral("%1 (line %2)").arg(text).arg(result.line) : text;
}

// Entries of record past the new counts keep their old values, so readers must go by ChannelCount
// and SampleCount. Nothing here resizes record: it must already have room for the content.
void copyIntoRecord(const DataFileContent& content, UserRecord& record) {
    record.DataTitle = content.DataTitle;
    record.RecorderName = content.RecorderName;
    record.ChannelCount = content.ChannelCount;
    for (int i = 0; i < content.ChannelCount; ++i) {
        record.ChannelInfo[i].Number = content.ChannelInfo[i].Number;
        record.ChannelInfo[i].Name = content.ChannelInfo[i].Name;
        record.ChannelInfo[i].Unit = content.ChannelInfo[i].Unit;
    }
    record.SampleCount = content.SampleCount;
    for (int j = 0; j < content.SampleCount; ++j) {
        record.SampleTime[j] = content.SampleTime[j];
        for (int s = 0; s < content.ChannelCount; ++s)
            record.SampleValue[j][s] = content.SampleValue[j][s];
    }
    record.ViewCount = record.SampleCount;
}

namespace {

// The state record and a file's content name their fields alike.
template <typename Dataset> DatasetView viewOfFields(const Dataset& data) {
    // Members are matched by name at compile time, so a field renamed in only one of the two types
    // stops the build.
    DatasetView view;
    view.DataTitle = data.DataTitle;
    view.RecorderName = data.RecorderName;
    view.ChannelCount = data.ChannelCount;
    view.ChannelInfo = data.ChannelInfo;
    view.SampleCount = data.SampleCount;
    view.SampleTime = data.SampleTime;
    view.SampleValue = data.SampleValue;
    return view;
}

} // namespace

DatasetView viewOf(const UserRecord& record) {
    return viewOfFields(record);
}

DatasetView viewOf(const DataFileContent& content) {
    return viewOfFields(content);
}

} // namespace korvalo
