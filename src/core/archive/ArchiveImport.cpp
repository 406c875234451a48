// Writing: one series with its new samples, its conflicts and its audit entry per transaction.
#include "core/archive/Archive.h"

#include "core/archive/ArchiveLiterals.h"

#include <QHash>
#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>

namespace korvalo {

namespace {

// Rows per INSERT: a full download takes about a hundred statements, each small enough for
// either database's limits on a statement's length and its bound values.
constexpr int kRowsPerInsert = 1000;

struct SampleKey {
    int channel;
    QString time;
    bool operator==(const SampleKey&) const = default;
};

size_t qHash(const SampleKey& key, size_t seed = 0) {
    return qHashMulti(seed, key.channel, key.time);
}

bool strictlyOrdered(const std::vector<ArchiveSample>& samples) {
    for (size_t i = 1; i < samples.size(); ++i) {
        const ArchiveSample& a = samples[i - 1];
        const ArchiveSample& b = samples[i];
        const int order = a.time.compare(b.time);
        if (order > 0 || (order == 0 && a.channel >= b.channel))
            return false;
    }
    return true;
}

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

bool Archive::insertSamples(const std::vector<const ArchiveSample*>& rows, qint64 recorderId,
                            qint64 seriesId) {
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
        const size_t longest = std::min<size_t>(kRowsPerInsert, rows.size());
        QStringList names;
        names.reserve(static_cast<qsizetype>(3 * longest));
        for (size_t r = 0; r < longest; ++r) {
            names << QStringLiteral(":c%1").arg(r) << QStringLiteral(":t%1").arg(r)
                  << QStringLiteral(":v%1").arg(r);
        }
        QSqlQuery full(database());
        bool fullPrepared = false;
        for (size_t start = 0; start < rows.size(); start += kRowsPerInsert) {
            const size_t count = std::min<size_t>(kRowsPerInsert, rows.size() - start);
            const bool isFull = count == static_cast<size_t>(kRowsPerInsert);
            QSqlQuery partial(database());
            QSqlQuery& query = isFull ? full : partial;
            if (!isFull || !fullPrepared) {
                QString statement = QString::fromLatin1(head + " VALUES ");
                for (size_t r = 0; r < count; ++r) {
                    const size_t base = 3 * r;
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
                const ArchiveSample& sample = *rows[start + r];
                const size_t base = 3 * r;
                query.bindValue(names[base], sample.channel);
                query.bindValue(names[base + 1], text(sample.time));
                query.bindValue(names[base + 2], static_cast<double>(sample.value));
            }
            if (!query.exec())
                return fail(QStringLiteral("the samples cannot be written"), query);
        }
        return true;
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
    for (size_t start = 0; start < rows.size(); start += kRowsPerInsert) {
        const size_t count = std::min<size_t>(kRowsPerInsert, rows.size() - start);
        channels = "{";
        times = "{";
        values = "{";
        for (size_t r = 0; r < count; ++r) {
            const ArchiveSample& sample = *rows[start + r];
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
    return true;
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
    if (series.samples.empty()) {
        fail(QStringLiteral("the series holds no samples"));
        return std::nullopt;
    }
    const auto [firstIt, lastIt] = std::minmax_element(
        series.samples.begin(), series.samples.end(),
        [](const ArchiveSample& a, const ArchiveSample& b) { return a.time < b.time; });
    const QString firstTime = text(firstIt->time);
    const QString lastTime = text(lastIt->time);
    const QByteArray records = encodeRecords(series.samples);
    const QString digest = recordsDigest(records);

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
    report.samples = static_cast<int>(series.samples.size());
    {
        QSqlQuery insert(database());
        insert.prepare(QStringLiteral(
            "INSERT INTO series (recorder_id, source, source_name, imported_at, host, os_user, "
            "utc_offset, sample_count, first_time, last_time, channels, records, "
            "records_sha256, recording) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?) "
            "RETURNING id"));
        insert.addBindValue(*recorderId);
        insert.addBindValue(text(series.source));
        insert.addBindValue(text(series.sourceName));
        insert.addBindValue(now);
        insert.addBindValue(text(archiveHostName()));
        insert.addBindValue(text(archiveUserName()));
        insert.addBindValue(archiveUtcOffsetSeconds());
        insert.addBindValue(report.samples);
        insert.addBindValue(firstTime);
        insert.addBindValue(lastTime);
        insert.addBindValue(channelsText(series.channels));
        insert.addBindValue(compressRecords(records));
        insert.addBindValue(digest);
        insert.addBindValue(text(series.recording));
        if (!insert.exec() || !insert.next()) {
            fail(QStringLiteral("the series cannot be written"), insert);
            return abandon();
        }
        report.seriesId = insert.value(0).toLongLong();
    }

    // What the archive holds already in this series' span; the write lock keeps it so until
    // the commit.
    QHash<SampleKey, float> stored;
    {
        QSqlQuery existing(database());
        existing.setForwardOnly(true);
        existing.prepare(QStringLiteral("SELECT channel, time, value FROM samples WHERE "
                                        "recorder_id = ? AND time >= ? AND time <= ?"));
        existing.addBindValue(*recorderId);
        existing.addBindValue(firstTime);
        existing.addBindValue(lastTime);
        if (!existing.exec()) {
            fail(QStringLiteral("the stored samples cannot be read"), existing);
            return abandon();
        }
        while (existing.next()) {
            stored.insert({existing.value(0).toInt(), existing.value(1).toString()},
                          static_cast<float>(existing.value(2).toDouble()));
        }
    }

    std::vector<const ArchiveSample*> fresh;
    std::vector<ConflictRow> conflicts;
    fresh.reserve(series.samples.size());
    // A series in strict time and channel order names each sample once, so only the stored
    // samples need a look-up; any other series is checked against its own samples too.
    const bool eachOnce = strictlyOrdered(series.samples);
    if (!eachOnce)
        stored.reserve(stored.size() + static_cast<qsizetype>(series.samples.size()));
    for (const ArchiveSample& sample : series.samples) {
        const SampleKey key{sample.channel, sample.time};
        const auto known = stored.isEmpty() ? stored.constEnd() : stored.constFind(key);
        if (known == stored.constEnd()) {
            if (!eachOnce)
                stored.insert(key, sample.value);
            fresh.push_back(&sample);
        } else if (*known == sample.value) {
            ++report.duplicates;
        } else {
            conflicts.push_back(
                {report.seriesId, sample.channel, sample.time, sample.value, *known});
        }
    }
    report.stored = static_cast<int>(fresh.size());
    report.conflicts = static_cast<int>(conflicts.size());
    if (!insertSamples(fresh, *recorderId, report.seriesId) ||
        !insertConflicts(conflicts, *recorderId))
        return abandon();

    // An online recording writes every poll; its import entries would drown the log.
    if (series.source != QLatin1String("online")) {
        const QJsonObject details{
            {QStringLiteral("series"), report.seriesId},
            {QStringLiteral("source"), series.source},
            {QStringLiteral("name"), series.sourceName},
            {QStringLiteral("recorder"), series.title},
            {QStringLiteral("type"), series.recorderType},
            {QStringLiteral("records"), report.samples},
            {QStringLiteral("stored"), report.stored},
            {QStringLiteral("duplicates"), report.duplicates},
            {QStringLiteral("conflicts"), report.conflicts},
            {QStringLiteral("sha256"), digest},
        };
        if (!appendAuditInTransaction(QStringLiteral("import"), details))
            return abandon();
    }
    if (!commit())
        return std::nullopt;
    logImport(series, report);
    return report;
}

} // namespace korvalo
