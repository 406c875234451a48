// verify: every series against its digest, every sample against the records that brought it,
// and the audit chain link by link.
#include "core/archive/Archive.h"

#include <QHash>
#include <QSqlError>
#include <QSqlQuery>

namespace korvalo {

namespace {

using SampleKey = std::pair<int, QString>; // channel, time

struct StoredSample {
    float value;
    qint64 seriesId;
};

struct SeriesToCheck {
    qint64 id;
    qint64 recorderId;
    int sampleCount;
    QString firstTime;
    QString lastTime;
};

} // namespace

void Archive::problem(VerifyReport& report, const QString& text, VerifyProblemKind kind) {
    if (report.ok)
        report.firstProblem = text;
    report.ok = false;
    report.problems.push_back({kind, text});
}

void Archive::verifySeries(VerifyReport& report) {
    // The list is read whole first: PostgreSQL cannot run the queries below while a
    // forward-only result is still streaming.
    std::vector<SeriesToCheck> list;
    {
        QSqlQuery query(database());
        if (!query.exec(QStringLiteral("SELECT id, recorder_id, sample_count, first_time, "
                                       "last_time FROM series ORDER BY id"))) {
            problem(report,
                    QStringLiteral("the series cannot be read: ") + query.lastError().text());
            return;
        }
        while (query.next()) {
            list.push_back({query.value(0).toLongLong(), query.value(1).toLongLong(),
                            query.value(2).toInt(), query.value(3).toString(),
                            query.value(4).toString()});
        }
    }
    QSqlQuery records(database());
    records.prepare(QStringLiteral("SELECT records, records_sha256 FROM series WHERE id = ?"));
    QSqlQuery samples(database());
    samples.setForwardOnly(true);
    samples.prepare(QStringLiteral("SELECT channel, time, value, series_id FROM samples WHERE "
                                   "recorder_id = ? AND time >= ? AND time <= ?"));
    QSqlQuery conflicts(database());
    conflicts.setForwardOnly(true);
    conflicts.prepare(QStringLiteral(
        "SELECT channel, time, value, stored_value FROM sample_conflicts WHERE series_id = ?"));

    for (const SeriesToCheck& series : list) {
        const qint64 seriesId = series.id;
        const QString name = QStringLiteral("series %1").arg(seriesId);
        ++report.seriesChecked;
        records.addBindValue(seriesId);
        if (!records.exec() || !records.next()) {
            problem(report, name + QStringLiteral(": its records cannot be read"));
            continue;
        }
        const QByteArray text = uncompressRecords(records.value(0).toByteArray());
        const QString digest = records.value(1).toString();
        records.finish();
        if (recordsDigest(text) != digest) {
            problem(report, name + QStringLiteral(": its records do not match their SHA-256"));
            continue;
        }
        std::vector<ArchiveSample> received;
        if (!decodeRecords(text, received) ||
            static_cast<int>(received.size()) != series.sampleCount) {
            problem(report, name + QStringLiteral(": its records do not read as its sample count"));
            continue;
        }

        samples.addBindValue(series.recorderId);
        samples.addBindValue(series.firstTime);
        samples.addBindValue(series.lastTime);
        if (!samples.exec()) {
            problem(report, name + QStringLiteral(": its samples cannot be read"));
            continue;
        }
        QHash<SampleKey, StoredSample> stored;
        while (samples.next()) {
            stored.insert(
                {samples.value(0).toInt(), samples.value(1).toString()},
                {static_cast<float>(samples.value(2).toDouble()), samples.value(3).toLongLong()});
        }
        QHash<SampleKey, float> conflicting;
        conflicts.addBindValue(seriesId);
        if (conflicts.exec()) {
            while (conflicts.next()) {
                const SampleKey key{conflicts.value(0).toInt(), conflicts.value(1).toString()};
                conflicting.insert(key, static_cast<float>(conflicts.value(2).toDouble()));
                report.conflicts.push_back({seriesId, key.first, key.second,
                                            static_cast<float>(conflicts.value(2).toDouble()),
                                            static_cast<float>(conflicts.value(3).toDouble())});
            }
        }

        // Each record is stored with its value, or kept as a conflict of this series.
        QHash<SampleKey, float> byKey;
        for (const ArchiveSample& record : received) {
            const SampleKey key{record.channel, record.time};
            if (!byKey.contains(key))
                byKey.insert(key, record.value);
            const auto found = stored.constFind(key);
            const bool same = found != stored.constEnd() && found->value == record.value;
            const auto kept = conflicting.constFind(key);
            if (!same && (kept == conflicting.constEnd() || *kept != record.value)) {
                problem(report, name + QStringLiteral(": channel %1 at %2 is %3 in the records "
                                                      "but %4 in the samples")
                                           .arg(record.channel)
                                           .arg(record.time)
                                           .arg(static_cast<double>(record.value))
                                           .arg(found == stored.constEnd()
                                                    ? QStringLiteral("missing")
                                                    : QString::number(found->value)));
                break;
            }
        }
        // Each sample this series stored is one of its records.
        for (auto it = stored.constBegin(); it != stored.constEnd(); ++it) {
            if (it->seriesId != seriesId)
                continue;
            ++report.samplesChecked;
            const auto record = byKey.constFind(it.key());
            if (record == byKey.constEnd() || *record != it->value) {
                problem(report, name + QStringLiteral(": the sample of channel %1 at %2 is not "
                                                      "in its records")
                                           .arg(it.key().first)
                                           .arg(it.key().second));
                break;
            }
        }
    }

    QSqlQuery orphans(database());
    if (orphans.exec(QStringLiteral("SELECT COUNT(*) FROM samples WHERE series_id NOT IN "
                                    "(SELECT id FROM series)")) &&
        orphans.next() && orphans.value(0).toLongLong() > 0) {
        problem(
            report,
            QStringLiteral("%1 samples belong to no series").arg(orphans.value(0).toLongLong()));
    }
}

VerifyReport Archive::verify() {
    VerifyReport report;
    // Damage first: the content of a damaged database says nothing about tampering.
    if (damaged() || m_state == ArchiveState::Ready)
        verifyDamage(report);
    if (!report.problems.empty())
        return report;
    if (m_state != ArchiveState::Ready) {
        problem(report, m_error.isEmpty() ? QStringLiteral("the archive is not open") : m_error);
        return report;
    }
    verifySeries(report);
    verifyAuditChain(report);
    return report;
}

} // namespace korvalo
