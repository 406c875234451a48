#pragma once

// Small datasets for the archive tests: a recorder's memory read whole or in part.

#include "core/archive/ArchiveRecords.h"
#include "core/archive/ArchiveSeries.h"

#include <QDateTime>

namespace korvalo::testing {

// The memory of one recorder: sample i at 2026-03-01 00:00:00 plus i minutes, channel c
// holding 20 + c + i / 10.
inline float memoryValue(int sample, int channel) {
    return 20.0F + static_cast<float>(channel) + static_cast<float>(sample) / 10.0F;
}

inline QString memoryTime(int sample) {
    return QDateTime(QDate(2026, 3, 1), QTime(0, 0), Qt::UTC)
        .addSecs(60LL * sample)
        .toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

// A download of samples [first, last] with the given recorder channels.
inline DataFileContent memoryDownload(int first, int last, std::vector<int> channels = {1, 2},
                                      const QString& title = QStringLiteral("Cold room 3"),
                                      const QString& type = QStringLiteral("TH-42")) {
    DataFileContent content;
    content.DataTitle = title;
    content.RecorderName = type;
    content.ChannelCount = static_cast<int16_t>(channels.size());
    for (size_t slot = 0; slot < channels.size(); ++slot) {
        content.ChannelInfo[slot] = {
            QString::number(channels[slot]),
            channels[slot] == 2 ? QStringLiteral("Humidity") : QStringLiteral("Temperature"),
            channels[slot] == 2 ? QStringLiteral("%RH") : QStringLiteral("C"),
            {}};
    }
    for (int i = first; i <= last; ++i) {
        content.SampleTime.push_back(memoryTime(i));
        std::array<float, kChannelSlots> values{};
        for (size_t slot = 0; slot < channels.size(); ++slot)
            values[slot] = memoryValue(i, channels[slot]);
        content.SampleValue.push_back(values);
    }
    content.SampleCount = static_cast<int32_t>(content.SampleTime.size());
    return content;
}

// Its records as samples, for a test to change one by one.
inline std::vector<ArchiveSample> samplesOf(const QByteArray& storedRecords) {
    std::vector<ArchiveSample> samples;
    RecordsReader reader(storedRecords, kRecordsFormEscaped, RecordsSource::Stored);
    while (reader.next())
        samples.push_back({reader.channel(), QString::fromUtf8(reader.time()), reader.value()});
    return samples;
}

inline ArchiveSeries downloadSeries(int first, int last, std::vector<int> channels = {1, 2}) {
    ArchiveSeries series =
        seriesFromDataset(viewOf(memoryDownload(first, last, std::move(channels))),
                          QStringLiteral("download"), QStringLiteral("COM1"));
    series.samples = samplesOf(series.storedRecords);
    series.storedRecords.clear();
    series.recordsSha256.clear();
    return series;
}

} // namespace korvalo::testing
