#include "files/DataFile.h"

#include <QSaveFile>

#include <algorithm>
#include <charconv>
#include <cmath>

namespace korvalo {

namespace {

constexpr char kLineEnd[] = "\r\n";

void appendLine(QByteArray& out, const QByteArray& field) {
    out.append(field);
    out.append(kLineEnd);
}

} // namespace

QByteArray encodeTextField(const QString& text) {
    QString safe = text;
    safe.replace(QLatin1Char('"'), QLatin1Char('\''));
    safe.replace(QLatin1Char('\r'), QLatin1Char(' '));
    safe.replace(QLatin1Char('\n'), QLatin1Char(' '));
    QByteArray field;
    field.reserve(safe.size() + 2);
    field.append('"');
    field.append(safe.toUtf8());
    field.append('"');
    return field;
}

QByteArray encodeMeasurement(float value) {
    if (std::isnan(value))
        return QByteArrayLiteral("nan");
    // to_chars without a format gives the shortest text that reads back as the same float,
    // choosing plain or exponent form by length, always with "." and never with a locale.
    char buffer[32];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    if (error != std::errc())
        return QByteArrayLiteral("0");
    return QByteArray(buffer, static_cast<qsizetype>(end - buffer));
}

QByteArray encodeDataFile(const DatasetView& dataset) {
    const int channels = std::clamp(dataset.ChannelCount, 0,
                                    static_cast<int>(std::min<size_t>(kDataFileMaxChannels,
                                                                      dataset.ChannelInfo.size())));
    const int samples = std::clamp(
        dataset.SampleCount, 0,
        static_cast<int>(std::min(dataset.SampleTime.size(), dataset.SampleValue.size())));

    QByteArray out;
    // Typical lines: a 21-character time text and measurements of up to a dozen characters.
    out.reserve(256 + qsizetype(samples) * (25 + 14 * channels));
    appendLine(out, encodeTextField(dataset.DataTitle));
    appendLine(out, encodeTextField(dataset.RecorderName));
    appendLine(out, QByteArray::number(channels));
    for (int i = 0; i < channels; ++i) {
        appendLine(out, encodeTextField(dataset.ChannelInfo[i].Number));
        appendLine(out, encodeTextField(dataset.ChannelInfo[i].Name));
        appendLine(out, encodeTextField(dataset.ChannelInfo[i].Unit));
    }
    appendLine(out, QByteArray::number(samples));
    for (int j = 0; j < samples; ++j) {
        appendLine(out, encodeTextField(dataset.SampleTime[j]));
        for (int s = 0; s < channels; ++s)
            appendLine(out, encodeMeasurement(dataset.SampleValue[j][s]));
    }
    return out;
}

bool writeDataFile(const QString& path, const DatasetView& dataset) {
    QSaveFile file(path);
    // Unbuffered, so a short write (disk full, size limit) is seen here: a buffered QSaveFile
    // can commit a truncated file when only the final flush comes up short.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return false;
    const QByteArray bytes = encodeDataFile(dataset);
    qint64 written = 0;
    while (written < bytes.size()) {
        const qint64 chunk = file.write(bytes.constData() + written, bytes.size() - written);
        if (chunk <= 0) {
            file.cancelWriting();
            return false;
        }
        written += chunk;
    }
    return file.commit();
}

} // namespace korvalo
