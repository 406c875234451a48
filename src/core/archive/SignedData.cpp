#include "core/archive/SignedData.h"

#include "core/archive/ArchiveRecords.h"
#include "core/archive/ArchiveSeries.h"
#include "core/archive/DatasetDigest.h"

#include <QJsonArray>
#include <QSqlQuery>

namespace korvalo {

namespace {

ArchivedDataset failed(const QString& error) {
    ArchivedDataset result;
    result.error = error;
    return result;
}

// The series ids the samples of a recorder's range were stored by.
std::vector<qint64> rangeSeries(Archive& archive, qint64 recorderId, const QString& from,
                                const QString& to) {
    QString statement =
        QStringLiteral("SELECT DISTINCT series_id FROM samples WHERE recorder_id = ?");
    if (!from.isEmpty())
        statement += QStringLiteral(" AND time >= ?");
    if (!to.isEmpty())
        statement += QStringLiteral(" AND time <= ?");
    QSqlQuery query(archive.database());
    query.prepare(statement + QStringLiteral(" ORDER BY series_id"));
    query.addBindValue(recorderId);
    if (!from.isEmpty())
        query.addBindValue(from);
    if (!to.isEmpty())
        query.addBindValue(to);
    std::vector<qint64> ids;
    if (query.exec())
        while (query.next())
            ids.push_back(query.value(0).toLongLong());
    return ids;
}

std::optional<RecorderRow> recorderNamed(Archive& archive, const QString& type,
                                         const QString& title) {
    for (const RecorderRow& row : archive.recorders())
        if (row.typeName == type && row.title == title)
            return row;
    return std::nullopt;
}

} // namespace

void addSignedData(QJsonObject& details, const SignedData& data) {
    QJsonArray ids;
    for (const qint64 id : data.seriesIds)
        ids.append(id);
    details.insert(QStringLiteral("source"), data.source);
    details.insert(QStringLiteral("series"), ids);
    details.insert(QStringLiteral("type"), data.recorderType);
    details.insert(QStringLiteral("title"), data.recorderTitle);
    details.insert(QStringLiteral("from"), data.from);
    details.insert(QStringLiteral("to"), data.to);
    details.insert(QStringLiteral("sha256"), data.sha256);
}

SignedData signedDataFromDetails(const QJsonObject& details) {
    SignedData data;
    data.source = details.value(QStringLiteral("source")).toString();
    for (const auto& id : details.value(QStringLiteral("series")).toArray())
        data.seriesIds.push_back(id.toInteger());
    data.recorderType = details.value(QStringLiteral("type")).toString();
    data.recorderTitle = details.value(QStringLiteral("title")).toString();
    data.from = details.value(QStringLiteral("from")).toString();
    data.to = details.value(QStringLiteral("to")).toString();
    data.sha256 = details.value(QStringLiteral("sha256")).toString();
    return data;
}

std::optional<qint64> seriesHoldingRecords(Archive& archive, const QString& sha256) {
    QSqlQuery query(archive.database());
    query.prepare(QStringLiteral("SELECT MIN(id) FROM series WHERE records_sha256 = ?"));
    query.addBindValue(sha256);
    if (!query.exec() || !query.next())
        return std::nullopt;
    return query.value(0).isNull() ? 0 : query.value(0).toLongLong();
}

ArchivedDataset findArchivedDataset(Archive& archive, const DataFileContent& content) {
    const QString sha = datasetSha256(viewOf(content));
    const std::optional<qint64> held = seriesHoldingRecords(archive, sha);
    if (!held)
        return failed(QStringLiteral("the series cannot be read"));
    if (*held != 0)
        return loadArchivedSeries(archive, *held);
    // A range read out of the archive (several series, or part of one) is archived too.
    const std::optional<RecorderRow> recorder =
        recorderNamed(archive, content.RecorderName, content.DataTitle);
    if (!recorder || content.SampleCount == 0)
        return {};
    const QString& first = content.SampleTime.front();
    const QString& last = content.SampleTime.back();
    const std::optional<qint64> times = archive.countTimes(recorder->id, first, last);
    if (!times || *times != content.SampleCount)
        return {};
    ArchivedDataset range = loadArchivedRange(archive, *recorder, first, last);
    if (!range.ok || range.data.sha256 != sha)
        return {};
    return range;
}

ArchivedDataset archiveDataset(Archive& archive, const DataFileContent& content,
                               const QString& sourceName) {
    ArchivedDataset held = findArchivedDataset(archive, content);
    if (held.ok || !held.error.isEmpty())
        return held;
    const ArchiveSeries series =
        seriesFromDataset(viewOf(content), QStringLiteral("file"), sourceName);
    if (series.isEmpty())
        return failed(QStringLiteral("the data holds no samples"));
    const std::optional<ImportReport> report = archive.importSeries(series);
    if (!report)
        return failed(archive.errorText());
    ArchivedDataset result = loadArchivedSeries(archive, report->seriesId);
    if (result.ok && !report->repeated)
        result.archivedAs = QStringLiteral("archived as series %1").arg(report->seriesId);
    return result;
}

ArchivedDataset loadArchivedSeries(Archive& archive, qint64 seriesId) {
    QSqlQuery query(archive.database());
    query.prepare(QStringLiteral(
        "SELECT r.type_name, r.title, s.channels, s.records, s.records_format, s.first_time, "
        "s.last_time FROM series s JOIN recorders r ON r.id = s.recorder_id WHERE s.id = ?"));
    query.addBindValue(seriesId);
    if (!query.exec())
        return failed(QStringLiteral("the series cannot be read"));
    if (!query.next())
        return failed(QStringLiteral("no series %1 in the archive").arg(seriesId));

    ArchivedDataset result;
    DataFileContent& content = result.content;
    content.RecorderName = query.value(0).toString();
    content.DataTitle = query.value(1).toString();
    std::vector<ArchiveChannel> channels = channelsFromText(query.value(2).toString());
    if (channels.size() > static_cast<size_t>(kUsedChannels))
        channels.resize(kUsedChannels);
    content.ChannelCount = static_cast<int16_t>(channels.size());
    for (size_t slot = 0; slot < channels.size(); ++slot)
        content.ChannelInfo[slot] = {
            QString::number(channels[slot].number), channels[slot].name, channels[slot].unit, {}};
    const auto slotOf = [&channels](int number) {
        for (size_t slot = 0; slot < channels.size(); ++slot)
            if (channels[slot].number == number)
                return static_cast<int>(slot);
        return -1;
    };

    // Records of one time follow each other in form 2; form 1 keeps the order they came in,
    // which for a series is sample by sample too.
    RecordsReader reader(query.value(3).toByteArray(), query.value(4).toInt(),
                         RecordsSource::Stored);
    QByteArray time;
    while (reader.next()) {
        const int slot = slotOf(reader.channel());
        if (slot < 0)
            continue;
        if (content.SampleTime.empty() || reader.time() != time) {
            time = reader.time().toByteArray();
            content.SampleTime.push_back(QString::fromUtf8(time));
            content.SampleValue.push_back({});
        }
        content.SampleValue.back()[static_cast<size_t>(slot)] = reader.value();
    }
    if (reader.failed())
        return failed(QStringLiteral("the records of series %1 do not read").arg(seriesId));
    content.SampleCount = static_cast<int32_t>(content.SampleTime.size());

    result.ok = true;
    result.data.source = kSignedSeries;
    result.data.seriesIds = {seriesId};
    result.data.recorderType = content.RecorderName;
    result.data.recorderTitle = content.DataTitle;
    result.data.from = query.value(5).toString();
    result.data.to = query.value(6).toString();
    result.data.sha256 = datasetSha256(viewOf(content));
    return result;
}

ArchivedDataset loadArchivedRange(Archive& archive, const RecorderRow& recorder,
                                  const QString& from, const QString& to) {
    std::optional<ArchiveRange> range = archive.loadRange(recorder.id, from, to);
    if (!range)
        return failed(archive.errorText());
    if (range->content.SampleCount == 0)
        return failed(QStringLiteral("no samples in this range"));
    ArchivedDataset result;
    result.ok = true;
    result.content = std::move(range->content);
    result.data.source = kSignedRecorder;
    result.data.seriesIds = rangeSeries(archive, recorder.id, from, to);
    result.data.recorderType = recorder.typeName;
    result.data.recorderTitle = recorder.title;
    result.data.from = from;
    result.data.to = to;
    result.data.sha256 = datasetSha256(viewOf(result.content));
    return result;
}

QString currentSha256(Archive& archive, const SignedData& data, QString& error) {
    ArchivedDataset rebuilt;
    if (data.source == kSignedSeries && data.seriesIds.size() == 1) {
        rebuilt = loadArchivedSeries(archive, data.seriesIds.front());
    } else if (data.source == kSignedRecorder) {
        const std::optional<RecorderRow> recorder =
            recorderNamed(archive, data.recorderType, data.recorderTitle);
        if (!recorder) {
            error = QStringLiteral("no recorder %1 \"%2\" in the archive")
                        .arg(data.recorderType, data.recorderTitle);
            return {};
        }
        rebuilt = loadArchivedRange(archive, *recorder, data.from, data.to);
    } else {
        error = QStringLiteral("names no data");
        return {};
    }
    if (!rebuilt.ok) {
        error = rebuilt.error;
        return {};
    }
    return rebuilt.data.sha256;
}

} // namespace korvalo
