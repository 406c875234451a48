// One series as the archive holds it now: the samples its records name, each value as the
// samples table keeps it, or as its conflict keeps it where the series brought another value
// than the one stored before it, so that a changed sample changes the dataset.
#include "core/archive/Archive.h"

#include "core/archive/ArchiveRecords.h"
#include "core/archive/ArchiveSeries.h"
#include "core/state/UserTypes.h"

#include <QSqlQuery>

#include <algorithm>
#include <deque>
#include <map>
#include <utility>

namespace korvalo {

namespace {

// A record that outlives the reader's step: time owns its bytes, where the reader only lends a
// view. They are the unescaped UTF-8 bytes and form the first half of a RecordKey.
struct Record {
    QByteArray time;
    int channel = 0;
    float value = 0.0F;
};

using RecordKey = std::pair<QByteArray, int>;

// The series' records in their stored order: sample by sample (the first form, as received),
// or by time then channel.
std::optional<std::vector<Record>> storedRecords(const QByteArray& stored, int form) {
    QByteArray text;
    // Held by pointer because the two forms construct the reader differently and it cannot be
    // moved into place afterwards.
    std::unique_ptr<RecordsReader> reader;
    if (form < kRecordsFormEscaped) {
        text = uncompressRecords(stored);
        // A failed inflate shows only as empty text. Without this test a damaged blob would pass
        // for a series without records.
        if (text.isEmpty() && !stored.isEmpty())
            return std::nullopt;
        reader = std::make_unique<RecordsReader>(text, kRecordsFormPlain);
    } else {
        reader =
            std::make_unique<RecordsReader>(stored, kRecordsFormEscaped, RecordsSource::Stored);
    }
    std::vector<Record> records;
    while (reader->next()) {
        // Channels of one time share its bytes.
        const bool sameTime = !records.empty() && records.back().time == reader->time();
        // The new Record is complete before push_back() can regrow the vector, so back() is still
        // valid when it is read here.
        records.push_back({sameTime ? records.back().time : reader->time().toByteArray(),
                           reader->channel(), reader->value()});
    }
    // A bad line ends the loop just as the end does. The records before it are dropped, so a
    // caller never takes part of a series for the whole.
    if (reader->failed())
        return std::nullopt;
    return records;
}

} // namespace

// Keeps "no such series" (false) apart from "the query failed" (nullopt).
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

// Works in four steps: the series row gives the channels and records, the samples table gives the
// recorder's values over the same times, the conflicts table gives the values this series lost,
// and a walk over the records joins them into samples. Only samples with a value in every channel
// reach the content; the others are counted in incompleteTimes.
std::optional<ArchiveRange> Archive::loadSeriesSamples(qint64 seriesId) {
    ArchiveRange range;
    DataFileContent& content = range.content;
    qint64 recorderId = 0;
    std::vector<Record> records;
    {
        QSqlQuery row(database());
        // The left join keeps a series whose recorder row is missing: its name and title are then
        // empty and the load goes on, where loadSeries() would fail.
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
        auto read = storedRecords(row.value(4).toByteArray(), row.value(5).toInt());
        if (!read) {
            fail(QStringLiteral("series %1: its records cannot be read").arg(seriesId));
            return std::nullopt;
        }
        records = std::move(*read);
    }
    // The time span below and records.back() at the end both need at least one record. The range
    // returned here has the channels but no samples.
    if (records.empty())
        return range;
    int slotOfChannel[kUsedChannels + 1];
    std::fill(std::begin(slotOfChannel), std::end(slotOfChannel), -1);
    for (int slot = 0; slot < content.ChannelCount; ++slot) {
        const int number = content.ChannelInfo[static_cast<size_t>(slot)].Number.toInt();
        if (number >= 1 && number <= kUsedChannels)
            slotOfChannel[number] = slot;
    }

    const bool sqlite = m_target.driver == ArchiveDriver::Sqlite;
    // The keys must equal Record::time byte for byte or no value is found. SQLite hands over the
    // time as bytes; PostgreSQL hands over text, which timeBytes() encodes as UTF-8.
    const QString timeColumn =
        sqlite ? QStringLiteral("CAST(time AS BLOB)") : QStringLiteral("time");
    const auto timeBytes = [sqlite](const QVariant& value) {
        return sqlite ? value.toByteArray() : value.toString().toUtf8();
    };

    // The recorder's samples over the series' times, and the series' own conflicts in the
    // order they were stored.
    std::map<RecordKey, float> stored;
    {
        // The first form keeps the order received, so the ends of the list need not be the
        // earliest and latest times: 10:02, 10:00, 10:01 must give the span 10:00 to 10:02.
        const auto [first, last] =
            std::minmax_element(records.begin(), records.end(),
                                [](const Record& a, const Record& b) { return a.time < b.time; });
        QSqlQuery query(database());
        query.setForwardOnly(true);
        // The span can also take in samples that other series of this recorder brought. They stay
        // unused, since values are looked up by exact time and channel.
        query.prepare(QStringLiteral("SELECT %1, channel, value FROM samples WHERE recorder_id = "
                                     "? AND time >= ? AND time <= ?")
                          .arg(timeColumn));
        query.addBindValue(recorderId);
        query.addBindValue(QString::fromUtf8(first->time));
        query.addBindValue(QString::fromUtf8(last->time));
        if (!query.exec()) {
            fail(QStringLiteral("the samples cannot be read"), query);
            return std::nullopt;
        }
        // The value is narrowed to float because sameSampleValue() compares it with the record's
        // float.
        while (query.next())
            stored.emplace(RecordKey{timeBytes(query.value(0)), query.value(1).toInt()},
                           static_cast<float>(query.value(2).toDouble()));
    }
    // Each key has a queue, since a series can name the same time and channel more than once.
    // ORDER BY id makes the conflicts come out in the order they went in.
    std::map<RecordKey, std::deque<float>> conflicts;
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
            conflicts[{timeBytes(query.value(0)), query.value(1).toInt()}].push_back(
                static_cast<float>(query.value(2).toDouble()));
    }

    // A record whose value is the stored one reads the samples table; one that lost to an
    // earlier value reads its conflict; a stored value edited since reads as edited.
    const auto valueNow = [&](const Record& record) -> std::optional<float> {
        const RecordKey key{record.time, record.channel};
        const auto sample = stored.find(key);
        // With 5.0 in the table, a record of 5.0 reads 5.0. A record of 6.0 that has a conflict
        // reads the conflict's value. If the table's 5.0 was edited to 7.0 and there is no
        // conflict, the record of 5.0 reads 7.0, so the edit shows.
        if (sample != stored.end() && sameSampleValue(sample->second, record.value))
            return sample->second;
        if (const auto conflict = conflicts.find(key);
            conflict != conflicts.end() && !conflict->second.empty()) {
            const float value = conflict->second.front();
            // Each conflict serves one record, and the next record of the same key gets the next
            // one. The lookup therefore changes state and has to run once per record, in the
            // records' order.
            conflict->second.pop_front();
            return value;
        }
        if (sample != stored.end())
            return sample->second;
        // Neither table has a value, so the channel stays unfilled and its sample counts as
        // incomplete.
        return std::nullopt;
    };

    // A sample ends where the time changes or a channel comes again at the same time.
    std::array<float, kChannelSlots> values{};
    // filled marks the slots that got a value, named those that had a record at all. They differ
    // when a record's value is missing from the tables: named still notices a repeated channel,
    // while filled keeps the sample out of the content.
    std::array<bool, kChannelSlots> filled{};
    std::array<bool, kChannelSlots> named{};
    // Closes the sample built so far and clears all three arrays for the next. The time is passed
    // in because the loop already stands on the first record of the next sample when it calls
    // this.
    const auto finishSample = [&](const QByteArray& time) {
        // all_of() is true for an empty range, so without the count test a series without channels
        // would yield samples with no values.
        if (content.ChannelCount > 0 &&
            std::all_of(filled.begin(), filled.begin() + content.ChannelCount,
                        [](bool f) { return f; })) {
            content.SampleTime.push_back(QString::fromUtf8(time));
            content.SampleValue.push_back(values);
        } else {
            ++range.incompleteTimes;
        }
        values = {};
        filled = {};
        named = {};
    };
    for (size_t i = 0; i < records.size(); ++i) {
        const Record& record = records[i];
        const int slot = record.channel >= 1 && record.channel <= kUsedChannels
                             ? slotOfChannel[record.channel]
                             : -1;
        // In records kept as received, channels 1, 2, 1, 2 at one time make two samples, split at
        // the second 1. The slot is tested before it indexes named, as it can be -1. The old
        // sample must be closed before this record's value is written, because closing clears the
        // arrays.
        if (i > 0 &&
            (record.time != records[i - 1].time || (slot >= 0 && named[static_cast<size_t>(slot)])))
            finishSample(records[i - 1].time);
        const std::optional<float> value = valueNow(record);
        if (slot >= 0) {
            const auto at = static_cast<size_t>(slot);
            named[at] = true;
            if (value) {
                values[at] = *value;
                filled[at] = true;
            }
        }
    }
    // The loop closes a sample only when the next one begins, so the last one is closed here.
    finishSample(records.back().time);
    content.SampleCount = static_cast<int32_t>(content.SampleTime.size());
    return range;
}

} // namespace korvalo
