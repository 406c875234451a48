// Writing: one series with its new samples, its conflicts and its audit entry per transaction.
#include "core/archive/Archive.h"

#include <QHash>
#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>

namespace korvalo {

namespace {

// Rows per INSERT: large enough that a full download takes about a hundred statements, small
// enough for either database's limit on bound values.
constexpr int kRowsPerInsert = 1000;

struct SampleKey {
    int channel;
    QString time;
    bool operator==(const SampleKey&) const = default;
};

size_t qHash(const SampleKey& key, size_t seed = 0) {
    return qHashMulti(seed, key.channel, key.time);
}

// A row of placeholders, "(?,?,?)".
QString placeholderRow(int columns) {
    QString one = QStringLiteral("(");
    for (int c = 0; c < columns; ++c)
        one += c == 0 ? QStringLiteral("?") : QStringLiteral(",?");
    return one + QLatin1Char(')');
}

// "INSERT INTO table (columns) VALUES row, row, ... <tail>" for rows rows.
QString multiRowInsert(const QString& head, const QString& one, int rows, const QString& tail) {
    QString statement = head + QStringLiteral(" VALUES ");
    statement.reserve(statement.size() + rows * (one.size() + 1) + tail.size() + 1);
    for (int r = 0; r < rows; ++r) {
        if (r > 0)
            statement += QLatin1Char(',');
        statement += one;
    }
    return statement + QLatin1Char(' ') + tail;
}

// A null QString binds as SQL NULL; every text column of the archive holds a text.
QString text(const QString& value) {
    return value.isNull() ? QStringLiteral("") : value;
}

} // namespace

bool Archive::appendAudit(const QString& kind, const QJsonObject& details) {
    if (!ensureWritable() || !beginWrite())
        return false;
    if (!appendAuditInTransaction(kind, details)) {
        rollback();
        return false;
    }
    return commit();
}

bool Archive::appendAuditInTransaction(const QString& kind, const QJsonObject& details) {
    QSqlQuery last(database());
    if (!last.exec(QStringLiteral("SELECT hash FROM audit_log ORDER BY id DESC LIMIT 1")))
        return fail(QStringLiteral("the audit log cannot be read"), last);
    const QString previous = last.next() ? last.value(0).toString() : QString();
    last.finish();

    const QString time = archiveUtcNow();
    const QString host = archiveHostName();
    const QString user = archiveUserName();
    const QString detailsText = auditDetailsText(details);
    QSqlQuery insert(database());
    insert.prepare(QStringLiteral("INSERT INTO audit_log (at_utc, host, os_user, kind, details, "
                                  "previous_hash, hash) VALUES (?, ?, ?, ?, ?, ?, ?)"));
    for (const QString& value : {time, host, user, kind, detailsText, previous,
                                 auditEntryHash(previous, time, host, user, kind, detailsText)})
        insert.addBindValue(text(value));
    if (!insert.exec())
        return fail(QStringLiteral("the audit entry cannot be written"), insert);
    return true;
}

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
    // The recorder and the series are the same in every row: written into the statement, they
    // spare two of every five bound values (Qt's binding costs more than SQLite's insert).
    const QString head =
        QStringLiteral("INSERT INTO samples (recorder_id, series_id, channel, time, value)");
    const QString tail = QStringLiteral("ON CONFLICT DO NOTHING");
    const QString row = QStringLiteral("(%1,%2,?,?,?)").arg(recorderId).arg(seriesId);
    // One statement serves every full chunk; only the last, shorter one is prepared apart.
    QSqlQuery full(database());
    bool fullPrepared = false;
    for (size_t start = 0; start < rows.size(); start += kRowsPerInsert) {
        const int count = static_cast<int>(std::min<size_t>(kRowsPerInsert, rows.size() - start));
        const bool isFull = count == kRowsPerInsert;
        QSqlQuery partial(database());
        QSqlQuery& query = isFull ? full : partial;
        if (!isFull || !fullPrepared) {
            if (!query.prepare(multiRowInsert(head, row, count, tail)))
                return fail(QStringLiteral("the samples cannot be written"), query);
            fullPrepared = fullPrepared || isFull;
        }
        for (int r = 0; r < count; ++r) {
            const ArchiveSample& sample = *rows[start + static_cast<size_t>(r)];
            const int base = r * 3;
            query.bindValue(base, sample.channel);
            query.bindValue(base + 1, text(sample.time));
            query.bindValue(base + 2, static_cast<double>(sample.value));
        }
        if (!query.exec())
            return fail(QStringLiteral("the samples cannot be written"), query);
    }
    return true;
}

bool Archive::insertConflicts(const std::vector<ConflictRow>& rows, qint64 recorderId) {
    const QString head = QStringLiteral("INSERT INTO sample_conflicts (series_id, recorder_id, "
                                        "channel, time, value, stored_value)");
    for (size_t start = 0; start < rows.size(); start += kRowsPerInsert) {
        const int count = static_cast<int>(std::min<size_t>(kRowsPerInsert, rows.size() - start));
        QSqlQuery query(database());
        if (!query.prepare(multiRowInsert(head, placeholderRow(6), count, QString())))
            return fail(QStringLiteral("the conflicts cannot be written"), query);
        for (int r = 0; r < count; ++r) {
            const ConflictRow& row = rows[start + static_cast<size_t>(r)];
            const int base = r * 6;
            query.bindValue(base, row.seriesId);
            query.bindValue(base + 1, recorderId);
            query.bindValue(base + 2, row.channel);
            query.bindValue(base + 3, text(row.time));
            query.bindValue(base + 4, static_cast<double>(row.value));
            query.bindValue(base + 5, static_cast<double>(row.storedValue));
        }
        if (!query.exec())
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

    if (!beginWrite())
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
        insert.addBindValue(recordsDigest(records));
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
    for (const ArchiveSample& sample : series.samples) {
        const SampleKey key{sample.channel, sample.time};
        const auto known = stored.constFind(key);
        if (known == stored.constEnd()) {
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
            {QStringLiteral("sha256"), recordsDigest(records)},
        };
        if (!appendAuditInTransaction(QStringLiteral("import"), details))
            return abandon();
    }
    if (!commit())
        return std::nullopt;
    return report;
}

} // namespace korvalo
