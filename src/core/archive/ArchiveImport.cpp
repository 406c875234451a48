// Writing: one series with its new samples, its conflicts and its audit entry per transaction.
#include "core/archive/Archive.h"

#include "core/archive/ArchiveLiterals.h"
#include "core/archive/ArchiveRecords.h"
#include "core/archive/ArchiveRows.h"

#include <QSqlError>
#include <QSqlQuery>

#include <QJsonObject>

#include <algorithm>

namespace korvalo {

namespace {

// Rows per INSERT: a full download takes about a hundred statements, each small enough for
// either database's limits on a statement's length and its bound values.
constexpr int kRowsPerInsert = 1000;

// One multi-row INSERT as it is written: literals, and a placeholder for each time that is not
// in the dataset's form, with that time to bind.
struct RowsStatement {
    QByteArray text;
    QStringList bound;

    void time(const QString& value) {
        if (!appendTimeLiteral(text, value)) {
            text += '?';
            bound << (value.isNull() ? QStringLiteral("") : value);
        }
    }
};

// Runs "head VALUES rows tail", binding the times that are not literals.
bool execRows(QSqlQuery& query, const QByteArray& head, const RowsStatement& rows,
              const char* tail) {
    QByteArray statement = head;
    statement += " VALUES ";
    statement += rows.text;
    statement += tail;
    const QString text = QString::fromLatin1(statement);
    if (rows.bound.isEmpty())
        return query.exec(text);
    if (!query.prepare(text))
        return false;
    for (const QString& time : rows.bound)
        query.addBindValue(time);
    return query.exec();
}

// A null QString binds as SQL NULL; every text column of the archive holds a text.
QString text(const QString& value) {
    return value.isNull() ? QStringLiteral("") : value;
}

// The stored samples of a span as they stream in, in time then channel order.
class StoredCursor {
public:
    StoredCursor(QSqlQuery& query, bool timeAsBytes) : m_query(query), m_bytes(timeAsBytes) {
        next();
    }
    bool valid() const { return m_valid; }
    QByteArrayView time() const { return m_time; }
    int channel() const { return m_channel; }
    float value() const { return m_value; }
    void next() {
        m_valid = m_query.next();
        if (!m_valid)
            return;
        m_time = m_bytes ? m_query.value(0).toByteArray() : m_query.value(0).toString().toUtf8();
        m_channel = m_query.value(1).toInt();
        m_value = static_cast<float>(m_query.value(2).toDouble());
    }

private:
    QSqlQuery& m_query;
    bool m_bytes;
    bool m_valid = false;
    QByteArray m_time;
    int m_channel = 0;
    float m_value = 0.0F;
};

struct FreshSample {
    QString time;
    int channel;
    float value;
};

} // namespace

std::optional<qint64> Archive::upsertRecorder(const ArchiveSeries& series, const QString& now) {
    // Only last_seen changes on a known recorder: it is the one column the application's
    // role may update.
    QSqlQuery query(database());
    query.prepare(QStringLiteral(
        "INSERT INTO recorders (type_name, title, description, first_seen, last_seen) "
        "VALUES (?, ?, ?, ?, ?) ON CONFLICT (type_name, title) "
        "DO UPDATE SET last_seen = excluded.last_seen RETURNING id"));
    for (const QString& value : {series.recorderType, series.title, series.description, now, now})
        query.addBindValue(text(value));
    if (!query.exec() || !query.next()) {
        fail(QStringLiteral("the recorder cannot be written"), query);
        return std::nullopt;
    }
    return query.value(0).toLongLong();
}

bool Archive::insertSamples(const QByteArray& storedRecords, const std::vector<bool>& fresh,
                            qint64 recorderId, qint64 seriesId) {
    // The new records are read once more from the text, a chunk at a time; the channels of one
    // time share its text.
    RecordsReader reader(storedRecords, kRecordsFormEscaped, RecordsSource::Stored);
    std::vector<FreshSample> rows;
    rows.reserve(kRowsPerInsert);
    size_t index = 0;
    QByteArray lastTime;
    const auto nextChunk = [&]() {
        rows.clear();
        while (rows.size() < static_cast<size_t>(kRowsPerInsert) && reader.next()) {
            if (!fresh[index++])
                continue;
            if (rows.empty() || lastTime != reader.time()) {
                lastTime = reader.time().toByteArray();
                rows.push_back(
                    {text(QString::fromUtf8(lastTime)), reader.channel(), reader.value()});
            } else {
                rows.push_back({rows.back().time, reader.channel(), reader.value()});
            }
        }
        return !rows.empty();
    };
    const QByteArray head = "INSERT INTO samples (recorder_id, series_id, channel, time, value)";
    const char* tail = " ON CONFLICT DO NOTHING";
    // The recorder and the series are the same in every row: written into the statement, they
    // spare two of every five bound values.
    const QByteArray rowStart =
        "(" + QByteArray::number(recorderId) + ',' + QByteArray::number(seriesId) + ',';
    if (m_target.driver == ArchiveDriver::Sqlite) {
        // SQLite compiles a statement in this process, and compiling a thousand rows of
        // literals costs more than binding their values: one statement, prepared once, serves
        // every full chunk. Its placeholders are named, and bound by names made once: binding
        // by position makes Qt format each position's name anew.
        QStringList names;
        names.reserve(3 * kRowsPerInsert);
        for (int r = 0; r < kRowsPerInsert; ++r) {
            names << QStringLiteral(":c%1").arg(r) << QStringLiteral(":t%1").arg(r)
                  << QStringLiteral(":v%1").arg(r);
        }
        QSqlQuery full(database());
        bool fullPrepared = false;
        while (nextChunk()) {
            const size_t count = rows.size();
            const bool isFull = count == static_cast<size_t>(kRowsPerInsert);
            QSqlQuery partial(database());
            QSqlQuery& query = isFull ? full : partial;
            if (!isFull || !fullPrepared) {
                QString statement = QString::fromLatin1(head + " VALUES ");
                for (size_t r = 0; r < count; ++r) {
                    const auto base = static_cast<qsizetype>(3 * r);
                    statement += (r > 0 ? QStringLiteral(",") : QString()) +
                                 QString::fromLatin1(rowStart) + names[base] + QLatin1Char(',') +
                                 names[base + 1] + QLatin1Char(',') + names[base + 2] +
                                 QLatin1Char(')');
                }
                if (!query.prepare(statement + QLatin1String(tail)))
                    return fail(QStringLiteral("the samples cannot be written"), query);
                fullPrepared = fullPrepared || isFull;
            }
            for (size_t r = 0; r < count; ++r) {
                const FreshSample& sample = rows[r];
                const auto base = static_cast<qsizetype>(3 * r);
                query.bindValue(names[base], sample.channel);
                query.bindValue(names[base + 1], sample.time);
                query.bindValue(names[base + 2], static_cast<double>(sample.value));
            }
            if (!query.exec())
                return fail(QStringLiteral("the samples cannot be written"), query);
        }
        return !reader.failed() || fail(QStringLiteral("the records do not read back"));
    }
    // PostgreSQL plans a thousand rows of VALUES for longer than it takes to insert them, and
    // Qt formats every bound value into the text of an EXECUTE: each chunk goes as three bound
    // arrays (channels, times, values) that the server unpacks, one short plan for all.
    QSqlQuery query(database());
    const QString statement =
        QStringLiteral("INSERT INTO samples (recorder_id, series_id, channel, time, value) "
                       "SELECT %1, %2, c, t, v FROM unnest(CAST(? AS integer[]), "
                       "CAST(? AS text[]), CAST(? AS real[])) AS u(c, t, v)")
            .arg(recorderId)
            .arg(seriesId) +
        QLatin1String(tail);
    if (!query.prepare(statement))
        return fail(QStringLiteral("the samples cannot be written"), query);
    QByteArray channels;
    QByteArray times;
    QByteArray values;
    while (nextChunk()) {
        channels = "{";
        times = "{";
        values = "{";
        for (size_t r = 0; r < rows.size(); ++r) {
            const FreshSample& sample = rows[r];
            if (r > 0) {
                channels += ',';
                times += ',';
                values += ',';
            }
            channels += QByteArray::number(sample.channel);
            appendArrayTextElement(times, sample.time);
            appendArrayRealElement(values, sample.value);
        }
        channels += '}';
        times += '}';
        values += '}';
        query.bindValue(0, QString::fromLatin1(channels));
        query.bindValue(1, QString::fromUtf8(times));
        query.bindValue(2, QString::fromLatin1(values));
        if (!query.exec())
            return fail(QStringLiteral("the samples cannot be written"), query);
    }
    return !reader.failed() || fail(QStringLiteral("the records do not read back"));
}

bool Archive::insertConflicts(const std::vector<ConflictRow>& rows, qint64 recorderId) {
    const QByteArray head = "INSERT INTO sample_conflicts (series_id, recorder_id, channel, time, "
                            "value, stored_value)";
    RowsStatement statement;
    for (size_t start = 0; start < rows.size(); start += kRowsPerInsert) {
        const size_t count = std::min<size_t>(kRowsPerInsert, rows.size() - start);
        statement.text.clear();
        statement.bound.clear();
        for (size_t r = 0; r < count; ++r) {
            const ConflictRow& row = rows[start + r];
            if (r > 0)
                statement.text += ',';
            statement.text += '(' + QByteArray::number(row.seriesId) + ',' +
                              QByteArray::number(recorderId) + ',' +
                              QByteArray::number(row.channel) + ',';
            statement.time(row.time);
            statement.text += ',';
            appendRealLiteral(statement.text, row.value, m_target.driver);
            statement.text += ',';
            appendRealLiteral(statement.text, row.storedValue, m_target.driver);
            statement.text += ')';
        }
        QSqlQuery query(database());
        if (!execRows(query, head, statement, ""))
            return fail(QStringLiteral("the conflicts cannot be written"), query);
    }
    return true;
}

std::optional<ImportReport> Archive::importSeries(const ArchiveSeries& series) {
    if (!ensureWritable())
        return std::nullopt;
    // The records in their stored form: read a block at a time below, never whole.
    QByteArray records = series.storedRecords;
    QString digest = series.recordsSha256;
    if (records.isEmpty()) {
        const QByteArray text = sortedRecords(series.samples);
        records = compressRecords(text);
        digest = recordsDigest(text);
    }
    // One pass over the records: their count and first and last time (they are in time order).
    qint64 recordCount = 0;
    QByteArray firstTimeUtf8;
    QByteArray lastTimeUtf8;
    {
        RecordsReader reader(records, kRecordsFormEscaped, RecordsSource::Stored);
        while (reader.next()) {
            if (recordCount++ == 0)
                firstTimeUtf8 = reader.time().toByteArray();
            else if (reader.time() != lastTimeUtf8)
                lastTimeUtf8 = reader.time().toByteArray();
        }
        if (reader.failed()) {
            fail(QStringLiteral("the series' records do not read"));
            return std::nullopt;
        }
        if (recordCount == 1)
            lastTimeUtf8 = firstTimeUtf8;
    }
    if (recordCount == 0) {
        fail(QStringLiteral("the series holds no samples"));
        return std::nullopt;
    }
    const QString firstTime = text(QString::fromUtf8(firstTimeUtf8));
    const QString lastTime = text(QString::fromUtf8(lastTimeUtf8));

    if (!beginWrite("import"))
        return std::nullopt;
    const auto abandon = [this]() -> std::optional<ImportReport> {
        rollback();
        return std::nullopt;
    };
    const QString now = archiveUtcNow();
    const std::optional<qint64> recorderId = upsertRecorder(series, now);
    if (!recorderId)
        return abandon();

    ImportReport report;
    report.recorderId = *recorderId;
    report.samples = static_cast<int>(recordCount);

    // The same records again (a file opened twice, a download repeated): one entry that names
    // the series that holds them, and nothing stored.
    {
        QSqlQuery same(database());
        same.prepare(QStringLiteral("SELECT id FROM series WHERE records_sha256 = ? AND "
                                    "recorder_id = ? ORDER BY id LIMIT 1"));
        same.addBindValue(digest);
        same.addBindValue(*recorderId);
        if (!same.exec()) {
            fail(QStringLiteral("the stored series cannot be read"), same);
            return abandon();
        }
        if (same.next()) {
            report.seriesId = same.value(0).toLongLong();
            report.duplicates = report.samples;
            report.repeated = true;
            same.finish();
            const QString kind = !series.repeatKind.isEmpty() ? series.repeatKind
                                 : series.source == QLatin1String("download")
                                     ? audit::kDownloadedAgain
                                     : audit::kImportedAgain;
            if (!appendAuditInTransaction(kind, {{QStringLiteral("series"), report.seriesId},
                                                 {QStringLiteral("source"), series.source},
                                                 {QStringLiteral("name"), series.sourceName},
                                                 {QStringLiteral("recorder"), series.title},
                                                 {QStringLiteral("type"), series.recorderType},
                                                 {QStringLiteral("sha256"), digest}}))
                return abandon();
            if (!commit())
                return std::nullopt;
            return report;
        }
    }

    StoredSeriesRow row;
    row.recorderId = *recorderId;
    row.recorderType = text(series.recorderType);
    row.title = text(series.title);
    row.description = text(series.description);
    row.source = text(series.source);
    row.sourceName = text(series.sourceName);
    row.importedAt = now;
    row.host = text(archiveHostName());
    row.user = text(archiveUserName());
    row.utcOffset = archiveUtcOffsetSeconds();
    row.sampleCount = recordCount;
    row.firstTime = firstTime;
    row.lastTime = lastTime;
    row.device = text(series.device);
    row.channels = channelsText(series.channels);
    row.sha256 = digest;
    row.recording = text(series.recording);
    row.recordsForm = kRecordsFormEscaped;
    {
        QSqlQuery insert(database());
        insert.prepare(QStringLiteral(
            "INSERT INTO series (recorder_id, source, source_name, imported_at, host, os_user, "
            "utc_offset, sample_count, first_time, last_time, channels, records, "
            "records_sha256, recording, records_format, device) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, "
            "?, ?, ?, ?, ?, ?, ?) RETURNING id"));
        insert.addBindValue(row.recorderId);
        insert.addBindValue(row.source);
        insert.addBindValue(row.sourceName);
        insert.addBindValue(row.importedAt);
        insert.addBindValue(row.host);
        insert.addBindValue(row.user);
        insert.addBindValue(row.utcOffset);
        insert.addBindValue(row.sampleCount);
        insert.addBindValue(row.firstTime);
        insert.addBindValue(row.lastTime);
        insert.addBindValue(row.channels);
        insert.addBindValue(records);
        insert.addBindValue(row.sha256);
        insert.addBindValue(row.recording);
        insert.addBindValue(row.recordsForm);
        insert.addBindValue(row.device);
        if (!insert.exec() || !insert.next()) {
            fail(QStringLiteral("the series cannot be written"), insert);
            return abandon();
        }
        report.seriesId = insert.value(0).toLongLong();
        row.id = report.seriesId;
    }

    // The records replayed against what the archive holds already in this series' span (the
    // write lock keeps it so until the commit), both in time then channel order: a record
    // whose key is new is stored, and every later record of that key that disagrees with the
    // stored value is kept as a conflict.
    std::vector<bool> fresh;
    fresh.reserve(static_cast<size_t>(recordCount));
    std::vector<ConflictRow> conflicts;
    {
        const bool sqlite = m_target.driver == ArchiveDriver::Sqlite;
        QSqlQuery existing(database());
        existing.setForwardOnly(true);
        existing.prepare(
            QStringLiteral("SELECT %1, channel, value FROM samples WHERE "
                           "recorder_id = ? AND time >= ? AND time <= ? "
                           "ORDER BY time, channel")
                .arg(sqlite ? QStringLiteral("CAST(time AS BLOB)") : QStringLiteral("time")));
        existing.addBindValue(*recorderId);
        existing.addBindValue(firstTime);
        existing.addBindValue(lastTime);
        if (!existing.exec()) {
            fail(QStringLiteral("the stored samples cannot be read"), existing);
            return abandon();
        }
        StoredCursor stored(existing, sqlite);
        RecordsReader reader(records, kRecordsFormEscaped, RecordsSource::Stored);
        QByteArray previousTime;
        int previousChannel = -1;
        float firstValue = 0.0F;
        bool havePrevious = false;
        while (reader.next()) {
            const QByteArrayView time = reader.time();
            const int channel = reader.channel();
            const float value = reader.value();
            while (stored.valid() &&
                   compareRecordKeys(stored.time(), stored.channel(), time, channel) < 0)
                stored.next();
            const bool repeatsKey =
                havePrevious && previousChannel == channel && previousTime == time;
            if (!repeatsKey) {
                previousTime = time.toByteArray();
                previousChannel = channel;
                havePrevious = true;
            }
            if (stored.valid() &&
                compareRecordKeys(stored.time(), stored.channel(), time, channel) == 0) {
                firstValue = stored.value();
            } else if (!repeatsKey) {
                firstValue = value;
                fresh.push_back(true);
                continue;
            }
            fresh.push_back(false);
            if (sameSampleValue(firstValue, value))
                ++report.duplicates;
            else
                conflicts.push_back(
                    {report.seriesId, channel, QString::fromUtf8(time), value, firstValue});
        }
        if (existing.lastError().isValid()) {
            fail(QStringLiteral("the stored samples cannot be read"), existing);
            return abandon();
        }
    }
    report.stored = static_cast<int>(std::count(fresh.begin(), fresh.end(), true));
    report.conflicts = static_cast<int>(conflicts.size());
    if (!insertSamples(records, fresh, *recorderId, report.seriesId) ||
        !insertConflicts(conflicts, *recorderId))
        return abandon();

    QJsonObject details{
        {QStringLiteral("series"), report.seriesId},
        {QStringLiteral("row"), seriesRowDetails(row)},
        {QStringLiteral("stored"), report.stored},
        {QStringLiteral("duplicates"), report.duplicates},
        {QStringLiteral("conflicts"), report.conflicts},
    };
    if (!appendAuditInTransaction(audit::kImport, details))
        return abandon();
    if (!commit())
        return std::nullopt;
    logImport(series, report);
    return report;
}

} // namespace korvalo
