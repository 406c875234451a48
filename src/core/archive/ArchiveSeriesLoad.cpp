// One series as the archive holds it now: the times and channels of its records, each value as
// the samples table keeps it (or, where the series brought another value than the one stored,
// as its conflict keeps it), so that a changed sample changes the dataset.
#include "core/archive/Archive.h"

#include "core/archive/ArchiveRecords.h"
#include "core/archive/ArchiveSeries.h"
#include "core/state/UserTypes.h"

#include <QSqlQuery>

#include <algorithm>
#include <map>
#include <utility>

namespace korvalo {

namespace {

struct RecordKey {
    QByteArray time;
    int channel = 0;
};

// The series' record keys in form 2's order.
std::optional<std::vector<RecordKey>> recordKeys(const QByteArray& stored, int form) {
    std::unique_ptr<RecordsReader> reader;
    QByteArray sorted;
    if (form < kRecordsFormEscaped) {
        // The first form holds the lines in the order received.
        const QByteArray text = uncompressRecords(stored);
        if (text.isEmpty() && !stored.isEmpty())
            return std::nullopt;
        std::vector<ArchiveSample> samples;
        RecordsReader plain(text, kRecordsFormPlain);
        while (plain.next())
            samples.push_back({plain.channel(), QString::fromUtf8(plain.time()), plain.value()});
        if (plain.failed())
            return std::nullopt;
        sorted = sortedRecords(samples);
        reader = std::make_unique<RecordsReader>(sorted, kRecordsFormEscaped);
    } else {
        reader =
            std::make_unique<RecordsReader>(stored, kRecordsFormEscaped, RecordsSource::Stored);
    }
    std::vector<RecordKey> keys;
    while (reader->next()) {
        // Channels of one time share its bytes.
        if (keys.empty() || keys.back().time != reader->time())
            keys.push_back({reader->time().toByteArray(), reader->channel()});
        else
            keys.push_back({keys.back().time, reader->channel()});
    }
    if (reader->failed())
        return std::nullopt;
    return keys;
}

} // namespace

std::optional<bool> Archive::holdsSeries(qint64 seriesId) {
    QSqlQuery query(database());
    query.prepare(QStringLiteral("SELECT 1 FROM series WHERE id = ?"));
    query.addBindValue(seriesId);
    if (!query.exec()) {
        fail(QStringLiteral("the series cannot be read"), query);
        return std::nullopt;
    }
    return query.next();
}

std::optional<ArchiveRange> Archive::loadSeries(qint64 seriesId) {
    ArchiveRange range;
    DataFileContent& content = range.content;
    qint64 recorderId = 0;
    std::vector<RecordKey> keys;
    {
        QSqlQuery row(database());
        row.prepare(QStringLiteral(
            "SELECT s.recorder_id, r.type_name, r.title, s.channels, s.records, s.records_format "
            "FROM series s LEFT JOIN recorders r ON r.id = s.recorder_id WHERE s.id = ?"));
        row.addBindValue(seriesId);
        if (!row.exec()) {
            fail(QStringLiteral("the series cannot be read"), row);
            return std::nullopt;
        }
        if (!row.next()) {
            fail(QStringLiteral("series %1 is not in the archive").arg(seriesId));
            return std::nullopt;
        }
        recorderId = row.value(0).toLongLong();
        content.RecorderName = row.value(1).toString();
        content.DataTitle = row.value(2).toString();
        std::vector<ArchiveChannel> channels = channelsFromText(row.value(3).toString());
        if (channels.size() > static_cast<size_t>(kUsedChannels))
            channels.resize(kUsedChannels);
        content.ChannelCount = static_cast<int16_t>(channels.size());
        for (size_t slot = 0; slot < channels.size(); ++slot)
            content.ChannelInfo[slot] = {QString::number(channels[slot].number),
                                         channels[slot].name,
                                         channels[slot].unit,
                                         {}};
        auto read = recordKeys(row.value(4).toByteArray(), row.value(5).toInt());
        if (!read) {
            fail(QStringLiteral("series %1: its records cannot be read").arg(seriesId));
            return std::nullopt;
        }
        keys = std::move(*read);
    }
    int slotOfChannel[kUsedChannels + 1];
    std::fill(std::begin(slotOfChannel), std::end(slotOfChannel), -1);
    for (int slot = 0; slot < content.ChannelCount; ++slot) {
        const int number = content.ChannelInfo[static_cast<size_t>(slot)].Number.toInt();
        if (number >= 1 && number <= kUsedChannels)
            slotOfChannel[number] = slot;
    }

    const bool sqlite = m_target.driver == ArchiveDriver::Sqlite;
    const QString timeColumn =
        sqlite ? QStringLiteral("CAST(time AS BLOB)") : QStringLiteral("time");
    const auto timeBytes = [sqlite](const QVariant& value) {
        return sqlite ? value.toByteArray() : value.toString().toUtf8();
    };

    // Where the series' value lost to one stored before it, its own value is its conflict.
    std::map<std::pair<QByteArray, int>, float> conflicts;
    {
        QSqlQuery query(database());
        query.setForwardOnly(true);
        query.prepare(QStringLiteral("SELECT %1, channel, value FROM sample_conflicts WHERE "
                                     "series_id = ? ORDER BY id")
                          .arg(timeColumn));
        query.addBindValue(seriesId);
        if (!query.exec()) {
            fail(QStringLiteral("the conflicts cannot be read"), query);
            return std::nullopt;
        }
        while (query.next())
            conflicts.try_emplace({timeBytes(query.value(0)), query.value(1).toInt()},
                                  static_cast<float>(query.value(2).toDouble()));
    }

    QSqlQuery samples(database());
    samples.setForwardOnly(true);
    samples.prepare(QStringLiteral("SELECT %1, channel, value FROM samples WHERE recorder_id = ? "
                                   "AND time >= ? AND time <= ? ORDER BY time, channel")
                        .arg(timeColumn));
    samples.addBindValue(recorderId);
    samples.addBindValue(keys.empty() ? QString() : QString::fromUtf8(keys.front().time));
    samples.addBindValue(keys.empty() ? QString() : QString::fromUtf8(keys.back().time));
    if (!samples.exec()) {
        fail(QStringLiteral("the samples cannot be read"), samples);
        return std::nullopt;
    }
    QByteArray sampleTime;
    int sampleChannel = 0;
    bool haveSample = false;
    const auto nextSample = [&]() {
        haveSample = samples.next();
        if (haveSample) {
            sampleTime = timeBytes(samples.value(0));
            sampleChannel = samples.value(1).toInt();
        }
    };
    nextSample();

    std::array<float, kChannelSlots> values{};
    int filled = 0;
    const auto finishTime = [&](const QByteArray& time) {
        if (filled == content.ChannelCount && filled > 0) {
            content.SampleTime.push_back(QString::fromUtf8(time));
            content.SampleValue.push_back(values);
        } else {
            ++range.incompleteTimes;
        }
        values = {};
        filled = 0;
    };
    for (size_t i = 0; i < keys.size(); ++i) {
        const RecordKey& key = keys[i];
        while (haveSample &&
               compareRecordKeys(sampleTime, sampleChannel, key.time, key.channel) < 0)
            nextSample();
        std::optional<float> value;
        if (haveSample && compareRecordKeys(sampleTime, sampleChannel, key.time, key.channel) == 0)
            value = static_cast<float>(samples.value(2).toDouble());
        if (const auto conflict = conflicts.find({key.time, key.channel});
            conflict != conflicts.end())
            value = conflict->second;
        const int slot =
            key.channel >= 1 && key.channel <= kUsedChannels ? slotOfChannel[key.channel] : -1;
        if (value && slot >= 0) {
            values[static_cast<size_t>(slot)] = *value;
            ++filled;
        }
        if (i + 1 == keys.size() || keys[i + 1].time != key.time)
            finishTime(key.time);
    }
    content.SampleCount = static_cast<int32_t>(content.SampleTime.size());
    return range;
}

} // namespace korvalo
