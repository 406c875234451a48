// The newest poll of each recorder's channels: overwritten in place, outside the chain, so the
// archive shows a running recording's current values between the series it stores.
#include "core/archive/Archive.h"

#include <QSqlQuery>

namespace korvalo {

bool Archive::storeLatestPoll(const LatestPoll& poll) {
    if (!ensureWritable())
        return false;
    // One transaction for every channel of the poll; no chain lock, since the chain does not
    // cover these rows (SQLite still takes its write lock at once).
    if (!beginTransaction("latest values", {m_target.driver == ArchiveDriver::Sqlite
                                                ? QStringLiteral("BEGIN IMMEDIATE")
                                                : QStringLiteral("BEGIN")}))
        return false;
    QSqlQuery recorder(database());
    recorder.prepare(QStringLiteral("SELECT id FROM recorders WHERE type_name = ? AND title = ?"));
    recorder.addBindValue(poll.recorderType.isNull() ? QStringLiteral("") : poll.recorderType);
    recorder.addBindValue(poll.title.isNull() ? QStringLiteral("") : poll.title);
    if (!recorder.exec()) {
        fail(QStringLiteral("the recorder cannot be read"), recorder);
        rollback();
        return false;
    }
    if (recorder.next()) {
        const qint64 recorderId = recorder.value(0).toLongLong();
        QSqlQuery upsert(database());
        upsert.prepare(QStringLiteral(
            "INSERT INTO latest_values (recorder_id, channel, time, value) VALUES (?, ?, ?, ?) "
            "ON CONFLICT (recorder_id, channel) DO UPDATE SET time = excluded.time, "
            "value = excluded.value"));
        for (const auto& [channel, value] : poll.values) {
            upsert.addBindValue(recorderId);
            upsert.addBindValue(channel);
            upsert.addBindValue(poll.time.isNull() ? QStringLiteral("") : poll.time);
            upsert.addBindValue(static_cast<double>(value));
            if (!upsert.exec()) {
                fail(QStringLiteral("the newest values cannot be written"), upsert);
                rollback();
                return false;
            }
        }
    }
    return commit();
}

std::optional<std::vector<LatestValueRow>> Archive::latestValues(qint64 recorderId) {
    QSqlQuery query(database());
    query.prepare(QStringLiteral("SELECT channel, time, value FROM latest_values "
                                 "WHERE recorder_id = ? ORDER BY channel"));
    query.addBindValue(recorderId);
    if (!query.exec()) {
        fail(QStringLiteral("the newest values cannot be read"), query);
        return std::nullopt;
    }
    std::vector<LatestValueRow> rows;
    while (query.next()) {
        rows.push_back({query.value(0).toInt(), query.value(1).toString(),
                        static_cast<float>(query.value(2).toDouble())});
    }
    return rows;
}

} // namespace korvalo
