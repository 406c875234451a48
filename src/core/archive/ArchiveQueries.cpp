// Reading: recorders, their series, a time range as a dataset, the audit log.
#include "core/archive/Archive.h"

#include <QJsonDocument>
#include <QSqlError>
#include <QSqlQuery>

#include <map>

namespace korvalo {

namespace {

// The conditions of a range on a time column; an empty end leaves that side open.
QString timeBounds(const QString& column, const QString& from, const QString& to) {
    // Each condition starts with AND, so the statement must already have a WHERE condition before
    // it. The column name is pasted into the text and has to come from the code; the ends stay
    // placeholders. With only from given and the column time, the result is " AND time >= ?".
    QString text;
    if (!from.isEmpty())
        text += QStringLiteral(" AND %1 >= ?").arg(column);
    if (!to.isEmpty())
        text += QStringLiteral(" AND %1 <= ?").arg(column);
    return text;
}

// Binding is by position, so this must test the same ends in the same order as timeBounds. A
// difference would shift the values to the wrong placeholders.
void bindBounds(QSqlQuery& query, const QString& from, const QString& to) {
    if (!from.isEmpty())
        query.addBindValue(from);
    if (!to.isEmpty())
        query.addBindValue(to);
}

} // namespace

// A failed query returns an empty list, just as an archive without recorders does; only the call
// to fail tells the two apart.
std::vector<RecorderRow> Archive::recorders() {
    std::vector<RecorderRow> rows;
    QSqlQuery query(database());
    if (!query.exec(QStringLiteral(
            "SELECT r.id, r.type_name, r.title, r.description, r.first_seen, r.last_seen, "
            "(SELECT MAX(s.imported_at) FROM series s WHERE s.recorder_id = r.id AND "
            "s.source = 'download') FROM recorders r ORDER BY r.title, r.type_name, r.id"))) {
        fail(QStringLiteral("the recorders cannot be read"), query);
        return rows;
    }
    while (query.next()) {
        // Column 6 is NULL for a recorder without a downloaded series and becomes an empty text
        // here.
        rows.push_back({query.value(0).toLongLong(), query.value(1).toString(),
                        query.value(2).toString(), query.value(3).toString(),
                        query.value(4).toString(), query.value(5).toString(),
                        query.value(6).toString()});
    }
    return rows;
}

// Rows with the same recording text are merged into one entry, with the lowest id standing for the
// group and the sample counts added up. A row with an empty recording is grouped under its own id
// and so stays separate.
std::vector<SeriesRow> Archive::series(qint64 recorderId) {
    std::vector<SeriesRow> rows;
    QSqlQuery query(database());
    // The polls of one online recording are listed as one series.
    query.prepare(QStringLiteral(
        "SELECT MIN(id), MIN(source), MIN(source_name), MIN(imported_at), MIN(host), "
        "MIN(os_user), SUM(sample_count), MIN(first_time), MAX(last_time), MAX(id), MIN(device) "
        "FROM series WHERE recorder_id = ? "
        "GROUP BY CASE WHEN recording = '' THEN CAST(id AS TEXT) ELSE recording END "
        "ORDER BY MAX(last_time) DESC, MIN(id) DESC"));
    query.addBindValue(recorderId);
    if (!query.exec()) {
        fail(QStringLiteral("the series cannot be read"), query);
        return rows;
    }
    // Prepared once and run again for each listed entry, since the channel text cannot be merged
    // by an aggregate like the other columns.
    QSqlQuery channels(database());
    channels.prepare(QStringLiteral("SELECT channels FROM series WHERE id = ?"));
    while (query.next()) {
        // The fields follow the order of the SELECT, except that column 9, the group's highest id,
        // is not stored: it selects the row whose channels are shown.
        SeriesRow row{query.value(0).toLongLong(), query.value(1).toString(),
                      query.value(2).toString(),   query.value(3).toString(),
                      query.value(4).toString(),   query.value(5).toString(),
                      query.value(6).toInt(),      query.value(7).toString(),
                      query.value(8).toString(),   {},
                      query.value(10).toString()};
        channels.addBindValue(query.value(9).toLongLong());
        // If the lookup fails, the entry is still listed, with no channels.
        if (channels.exec() && channels.next())
            row.channels = channelsFromText(channels.value(0).toString());
        rows.push_back(std::move(row));
    }
    return rows;
}

// Counts distinct times, not rows: three channels sampled at one time count once. Times that
// loadRange leaves out as incomplete are included, so this number can be higher than its
// SampleCount.
std::optional<qint64> Archive::countTimes(qint64 recorderId, const QString& from,
                                          const QString& to) {
    QSqlQuery query(database());
    query.prepare(QStringLiteral("SELECT COUNT(DISTINCT time) FROM samples WHERE recorder_id = ?") +
                  timeBounds(QStringLiteral("time"), from, to));
    // The recorder's placeholder stands before those of the bounds, so it is bound first.
    query.addBindValue(recorderId);
    bindBounds(query, from, to);
    if (!query.exec() || !query.next()) {
        fail(QStringLiteral("the samples cannot be counted"), query);
        return std::nullopt;
    }
    return query.value(0).toLongLong();
}

// Works in three steps: the recorder's names, the channels of the newest overlapping series, then
// the samples, whose rows are folded into one set of values per time. Nullopt means that a query
// failed or the recorder does not exist; a range without samples gives a dataset with SampleCount
// 0.
std::optional<ArchiveRange> Archive::loadRange(qint64 recorderId, const QString& from,
                                               const QString& to) {
    ArchiveRange range;
    DataFileContent& content = range.content;
    {
        QSqlQuery recorder(database());
        recorder.prepare(QStringLiteral("SELECT type_name, title FROM recorders WHERE id = ?"));
        recorder.addBindValue(recorderId);
        if (!recorder.exec() || !recorder.next()) {
            fail(QStringLiteral("recorder %1 is not in the archive").arg(recorderId), recorder);
            return std::nullopt;
        }
        content.RecorderName = recorder.value(0).toString();
        content.DataTitle = recorder.value(1).toString();
    }

    // The newest series that reaches into the range decides the channels.
    std::vector<ArchiveChannel> channels;
    {
        QSqlQuery newest(database());
        // A series reaches into [from, to] when it ends at or after from and starts at or
        // before to.
        newest.prepare(QStringLiteral("SELECT channels FROM series WHERE recorder_id = ?") +
                       timeBounds(QStringLiteral("last_time"), from, QString()) +
                       timeBounds(QStringLiteral("first_time"), QString(), to) +
                       QStringLiteral(" ORDER BY last_time DESC, id DESC LIMIT 1"));
        newest.addBindValue(recorderId);
        // The placeholders are in the order last_time >= from, then first_time <= to, which is the
        // order bindBounds uses.
        bindBounds(newest, from, to);
        if (!newest.exec()) {
            fail(QStringLiteral("the series cannot be read"), newest);
            return std::nullopt;
        }
        // Without an overlapping series the channel list stays empty, ChannelCount becomes 0, and
        // times found in the range are counted as incomplete.
        if (newest.next())
            channels = channelsFromText(newest.value(0).toString());
    }
    // Cut before the count is stored and the slots are filled, so that the indexes below stay
    // within kUsedChannels.
    if (channels.size() > static_cast<size_t>(kUsedChannels))
        channels.resize(kUsedChannels);
    content.ChannelCount = static_cast<int16_t>(channels.size());
    // Maps a channel number to its column in the dataset, with -1 for a channel the chosen series
    // lacks. Channels 3 and 7 give slotOfChannel[3] = 0 and slotOfChannel[7] = 1; index 0 is
    // unused because numbers start at 1.
    int slotOfChannel[kUsedChannels + 1];
    std::fill(std::begin(slotOfChannel), std::end(slotOfChannel), -1);
    for (size_t slot = 0; slot < channels.size(); ++slot) {
        content.ChannelInfo[slot] = {
            QString::number(channels[slot].number), channels[slot].name, channels[slot].unit, {}};
        if (channels[slot].number >= 1 && channels[slot].number <= kUsedChannels)
            slotOfChannel[channels[slot].number] = static_cast<int>(slot);
    }

    const bool sqlite = m_target.driver == ArchiveDriver::Sqlite;
    QSqlQuery samples(database());
    // The rows are read once from front to back, so Qt need not keep those already passed. It has
    // to be set before the query is executed.
    samples.setForwardOnly(true);
    samples.prepare(
        QStringLiteral("SELECT %1, channel, value FROM samples WHERE recorder_id = ?")
            .arg(sqlite ? QStringLiteral("CAST(time AS BLOB)") : QStringLiteral("time")) +
        timeBounds(QStringLiteral("time"), from, to) + QStringLiteral(" ORDER BY time, channel"));
    samples.addBindValue(recorderId);
    bindBounds(samples, from, to);
    if (!samples.exec()) {
        fail(QStringLiteral("the samples cannot be read"), samples);
        return std::nullopt;
    }
    QString time;
    QByteArray timeBytes;
    std::array<float, kChannelSlots> values{};
    int filled = 0;
    bool any = false;
    // Closes the time collected so far. It runs when a row brings a new time and once more after
    // the loop; any keeps the first call from storing a time that was never read.
    const auto finishTime = [&]() {
        if (!any)
            return;
        // Only a time with a value for each channel is kept. With ChannelCount 3 and two values
        // found, the time is dropped and incompleteTimes goes up by one.
        if (filled == content.ChannelCount && filled > 0) {
            content.SampleTime.push_back(time);
            content.SampleValue.push_back(values);
        } else {
            ++range.incompleteTimes;
        }
    };
    while (samples.next()) {
        // SQLite hands the time's UTF-8 bytes as they are stored; only a new time is made a
        // text (a time is shared by its channels' rows).
        QByteArray bytes;
        QString text;
        // The first row counts as new even if its time is empty and so equals the initial text.
        bool newTime = !any;
        if (sqlite) {
            bytes = samples.value(0).toByteArray();
            newTime = newTime || bytes != timeBytes;
        } else {
            text = samples.value(0).toString();
            newTime = newTime || text != time;
        }
        if (newTime) {
            // Must come before time, values and filled are overwritten, as it stores them for the
            // previous time.
            finishTime();
            if (sqlite) {
                timeBytes = bytes;
                text = QString::fromUtf8(bytes);
            }
            time = text;
            values = {};
            filled = 0;
            any = true;
        }
        const int channel = samples.value(1).toInt();
        // The number is checked before it is used as an index, because the stored channel may lie
        // outside the table.
        const int slot = channel >= 1 && channel <= kUsedChannels ? slotOfChannel[channel] : -1;
        // A value of a channel that the chosen series lacks is skipped and does not count towards
        // filled.
        if (slot >= 0) {
            values[static_cast<size_t>(slot)] = static_cast<float>(samples.value(2).toDouble());
            ++filled;
        }
    }
    // The last time has no later row to close it.
    finishTime();
    content.SampleCount = static_cast<int32_t>(content.SampleTime.size());
    return range;
}

std::optional<std::vector<AuditEntry>> Archive::auditEntries(const QString& sinceUtc) {
    QSqlQuery query(database());
    query.setForwardOnly(true);
    // "1 = 1" gives the optional bound a condition to follow, since timeBounds starts with AND.
    query.prepare(QStringLiteral("SELECT id, at_utc, host, os_user, kind, details, "
                                 "previous_hash, hash, server_user, client_address "
                                 "FROM audit_log WHERE 1 = 1") +
                  timeBounds(QStringLiteral("at_utc"), sinceUtc, QString()) +
                  QStringLiteral(" ORDER BY id"));
    bindBounds(query, sinceUtc, QString());
    if (!query.exec()) {
        fail(QStringLiteral("the audit log cannot be read"), query);
        return std::nullopt;
    }
    std::vector<AuditEntry> entries;
    while (query.next()) {
        AuditEntry entry;
        entry.id = query.value(0).toLongLong();
        entry.time = query.value(1).toString();
        entry.host = query.value(2).toString();
        entry.user = query.value(3).toString();
        entry.kind = query.value(4).toString();
        // Details that do not parse as a JSON object become an empty object; the entry is still
        // returned.
        entry.details = QJsonDocument::fromJson(query.value(5).toString().toUtf8()).object();
        entry.previousHash = query.value(6).toString();
        entry.hash = query.value(7).toString();
        entry.serverUser = query.value(8).toString();
        entry.clientAddress = query.value(9).toString();
        entries.push_back(std::move(entry));
    }
    return entries;
}

} // namespace korvalo
