#pragma once

// Small datasets for the analysis tests, built in code so each case shows its numbers.

#include "core/files/DataFile.h"

#include <QString>

#include <initializer_list>
#include <vector>

namespace korvalo::testing {

struct ChannelSpec {
    const char* number;
    const char* name;
    QString unit;
};

inline QString celsius() {
    return QStringLiteral("\u00B0C");
}

// A dataset of the given channels, one row per sample: its time text and one value per channel.
struct Row {
    const char* time;
    std::vector<float> values;
};

inline DataFileContent makeDataset(std::initializer_list<ChannelSpec> channels,
                                   std::initializer_list<Row> rows) {
    DataFileContent content;
    content.DataTitle = QStringLiteral("Analysis fixture");
    content.RecorderName = QStringLiteral("KV-TH2");
    content.ChannelCount = static_cast<int16_t>(channels.size());
    int slot = 0;
    for (const ChannelSpec& channel : channels) {
        content.ChannelInfo[slot].Number = QString::fromLatin1(channel.number);
        content.ChannelInfo[slot].Name = QString::fromLatin1(channel.name);
        content.ChannelInfo[slot].Unit = channel.unit;
        ++slot;
    }
    for (const Row& row : rows) {
        content.SampleTime.push_back(QString::fromLatin1(row.time));
        std::array<float, kChannelSlots> values{};
        for (size_t c = 0; c < row.values.size(); ++c)
            values[c] = row.values[c];
        content.SampleValue.push_back(values);
    }
    content.SampleCount = static_cast<int32_t>(content.SampleTime.size());
    return content;
}

} // namespace korvalo::testing
