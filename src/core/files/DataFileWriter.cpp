#include "core/files/DataFile.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace korvalo {

namespace {

constexpr char kLineEnd[] = "\r\n";

bool needsSubstitution(const QString& text) {
    for (QChar c : text)
        if (c == QLatin1Char('"') || c == QLatin1Char('\r') || c == QLatin1Char('\n'))
            return true;
    return false;
}

// A double quote inside the text would end the field early for every reader of the format, so
// it is written as an apostrophe; CR and LF become spaces.
void appendText(QByteArray& out, const QString& text) {
    out.append('"');
    if (needsSubstitution(text)) {
        QString safe = text;
        safe.replace(QLatin1Char('"'), QLatin1Char('\''));
        safe.replace(QLatin1Char('\r'), QLatin1Char(' '));
        safe.replace(QLatin1Char('\n'), QLatin1Char(' '));
        out.append(safe.toUtf8());
    } else {
        out.append(text.toUtf8());
    }
    out.append('"');
}

void appendMeasurement(QByteArray& out, float value) {
    // Handled apart so that NaN has one spelling whatever its sign; to_chars may write -nan.
    if (std::isnan(value)) {
        out.append("nan");
        return;
    }
    // to_chars without a format gives the shortest text that reads back as the same float,
    // choosing plain or exponent form by length, always with "." and never with a locale.
    char buffer[32];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    if (error != std::errc()) {
        out.append('0');
        return;
    }
    out.append(buffer, static_cast<qsizetype>(end - buffer));
}

} // namespace

QByteArray encodeMeasurement(float value) {
    QByteArray field;
    appendMeasurement(field, value);
    return field;
}

QByteArray encodeDataFile(const DatasetView& dataset) {
    // A negative count becomes 0, and neither count can run past its arrays: a SampleCount of 10
    // with 8 times and 9 value rows gives 8 samples.
    const int channels = std::clamp(
        dataset.ChannelCount, 0,
        static_cast<int>(std::min<size_t>(kDataFileMaxChannels, dataset.ChannelInfo.size())));
    const int samples = std::clamp(
        dataset.SampleCount, 0,
        static_cast<int>(std::min(dataset.SampleTime.size(), dataset.SampleValue.size())));

    QByteArray out;
    // Typical lines: a 21-character time text and measurements of up to a dozen characters.
    out.reserve(256 + qsizetype(samples) * (25 + 14 * channels));
    appendText(out, dataset.DataTitle);
    out.append(kLineEnd);
    appendText(out, dataset.RecorderName);
    out.append(kLineEnd);
    out.append(QByteArray::number(channels)).append(kLineEnd);
    for (int i = 0; i < channels; ++i) {
        for (const QString* text : {&dataset.ChannelInfo[i].Number, &dataset.ChannelInfo[i].Name,
                                    &dataset.ChannelInfo[i].Unit}) {
            appendText(out, *text);
            out.append(kLineEnd);
        }
    }
    out.append(QByteArray::number(samples)).append(kLineEnd);
    for (int j = 0; j < samples; ++j) {
        appendText(out, dataset.SampleTime[j]);
        out.append(kLineEnd);
        for (int s = 0; s < channels; ++s) {
            appendMeasurement(out, dataset.SampleValue[j][s]);
            out.append(kLineEnd);
        }
    }
    return out;
}

FileWriteResult writeDataFile(const QString& path, const DatasetView& dataset) {
    return writeFileAtomically(path, encodeDataFile(dataset));
}

} // namespace korvalo
