// Reading one series back as the dataset it was imported from, and finding the series that hold
// a dataset's records.
#include "core/archive/Archive.h"
#include "core/archive/ArchiveRecords.h"

#include <QSqlQuery>

namespace korvalo {

// The ids come in ascending order. An empty list means that no series has this digest, while
// nullopt means that the lookup failed.
std::optional<std::vector<qint64>> Archive::seriesWithRecords(const QString& recordsSha256) {
    if (m_state != ArchiveState::Ready) {
        // An error already set tells more about why the archive is not ready, so the general
        // message does not replace it.
        if (m_error.isEmpty())
            fail(QStringLiteral("the archive is not open"));
        return std::nullopt;
    }
    QSqlQuery query(database());
    query.prepare(QStringLiteral("SELECT id FROM series WHERE records_sha256 = ? ORDER BY id"));
    query.addBindValue(recordsSha256);
    if (!query.exec()) {
        fail(QStringLiteral("the series cannot be read"), query);
        return std::nullopt;
    }
    std::vector<qint64> ids;
    while (query.next())
        ids.push_back(query.value(0).toLongLong());
    return ids;
}

// Rebuilds the dataset from the series' own records, without the samples table;
// loadSeriesSamples() is the one that takes the values from the tables. The digest is returned as
// stored, not computed anew.
std::optional<ArchivedSeries> Archive::loadSeries(qint64 seriesId) {
    if (m_state != ArchiveState::Ready) {
        if (m_error.isEmpty())
            fail(QStringLiteral("the archive is not open"));
        return std::nullopt;
    }
    QSqlQuery query(database());
    query.prepare(QStringLiteral("SELECT r.type_name, r.title, r.description, s.channels, "
                                 "s.records, s.records_format, s.records_sha256 FROM series s "
                                 "JOIN recorders r ON r.id = s.recorder_id WHERE s.id = ?"));
    query.addBindValue(seriesId);
    if (!query.exec()) {
        fail(QStringLiteral("the series cannot be read"), query);
        return std::nullopt;
    }
    // The inner join also finds nothing when the series' recorder row is missing, and that case
    // ends here too.
    if (!query.next()) {
        fail(QStringLiteral("series %1 is not in the archive").arg(seriesId));
        return std::nullopt;
    }
    ArchivedSeries result;
    result.id = seriesId;
    result.description = query.value(2).toString();
    result.recordsSha256 = query.value(6).toString();
    DataFileContent& content = result.content;
    content.RecorderName = query.value(0).toString();
    content.DataTitle = query.value(1).toString();
    std::vector<ArchiveChannel> channels = channelsFromText(query.value(3).toString());
    if (channels.size() > static_cast<size_t>(kUsedChannels))
        channels.resize(kUsedChannels);
    content.ChannelCount = static_cast<int16_t>(channels.size());
    // Indexed by channel number, with index 0 unused and -1 for a number without a slot. Channels
    // 2 and 4 in slots 0 and 1 give -1, -1, 0, -1, 1.
    std::array<int, kUsedChannels + 1> slotOfChannel{};
    slotOfChannel.fill(-1);
    for (size_t slot = 0; slot < channels.size(); ++slot) {
        content.ChannelInfo[slot] = {
            QString::number(channels[slot].number), channels[slot].name, channels[slot].unit, {}};
        if (channels[slot].number >= 1 && channels[slot].number <= kUsedChannels)
            slotOfChannel[size_t(channels[slot].number)] = static_cast<int>(slot);
    }

    // The first form keeps the records as received (the dataset's order); the second sorted.
    const int form = query.value(5).toInt();
    const QByteArray blob = query.value(4).toByteArray();
    // A RecordsReader can be neither copied nor moved; both branches are temporaries, so the
    // chosen one is built directly in `reader`.
    RecordsReader reader = form < kRecordsFormEscaped
                               ? RecordsReader(uncompressRecords(blob), kRecordsFormPlain)
                               : RecordsReader(blob, kRecordsFormEscaped, RecordsSource::Stored);
    QByteArray time;
    while (reader.next()) {
        // Records of one time must follow each other to form one sample. The test for empty is
        // needed because `time` starts empty too: a first record with an empty time would
        // otherwise start no sample, and back() below would have nothing to refer to.
        if (content.SampleTime.empty() || reader.time() != time) {
            // Tested before the sample is added, so exactly kMaxSamples pass and one more fails
            // the whole load instead of cutting it short.
            if (content.SampleTime.size() >= size_t(kMaxSamples)) {
                fail(QStringLiteral("series %1 holds more than %2 samples")
                         .arg(seriesId)
                         .arg(kMaxSamples));
                return std::nullopt;
            }
            // A copy is needed, as the reader's view ends with the next call of next().
            time = reader.time().toByteArray();
            content.SampleTime.push_back(QString::fromUtf8(time));
            // The values start at 0, and a channel without a record at this time keeps that 0.
            content.SampleValue.push_back({});
        }
        const int channel = reader.channel();
        const int slot =
            channel >= 1 && channel <= kUsedChannels ? slotOfChannel[size_t(channel)] : -1;
        // A record whose channel has no slot is skipped, though its time has already started a
        // sample.
        if (slot >= 0)
            content.SampleValue.back()[size_t(slot)] = reader.value();
    }
    // next() returns false both at the end and at a bad line; only failed() tells them apart, and
    // a bad line discards everything read so far.
    if (reader.failed()) {
        fail(QStringLiteral("the records of series %1 do not read").arg(seriesId));
        return std::nullopt;
    }
    content.SampleCount = static_cast<int32_t>(content.SampleTime.size());
    return result;
}

} // namespace korvalo
