/*
 * Ties a dataset to its place in the archive, as one series or as a recorder's time range, with
 * the digest a signature names it by. findArchivedDataset looks for data already held,
 * archiveDataset imports it when there is none, and the two load functions build the result. A
 * result is either ok with content, or not ok with an error, or not ok without one, which means
 * the data is not archived. currentSha256 later reads the named data again for comparison.
 */
#include "core/archive/SignedData.h"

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
    // An empty bound leaves its condition out, and a given bound is inclusive. The markers are
    // positional, so the binding below must repeat the same tests in the same order.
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

// Type and title must both match exactly; the first such recorder is taken.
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
    // toInteger reads the full 64-bit id, where toInt would fall back to 0 for ids beyond the int
    // range.
    for (const auto& id : details.value(QStringLiteral("series")).toArray())
        data.seriesIds.push_back(id.toInteger());
    data.recorderType = details.value(QStringLiteral("type")).toString();
    data.recorderTitle = details.value(QStringLiteral("title")).toString();
    data.from = details.value(QStringLiteral("from")).toString();
    data.to = details.value(QStringLiteral("to")).toString();
    data.sha256 = details.value(QStringLiteral("sha256")).toString();
    return data;
}

// Three outcomes: nullopt when the look-up failed, 0 when no series holds these records, otherwise
// the first matching id. Callers must tell the first two apart, since only 0 means the data is
// absent.
std::optional<qint64> seriesHoldingRecords(Archive& archive, const QString& sha256) {
    const std::optional<std::vector<qint64>> ids = archive.seriesWithRecords(sha256);
    if (!ids)
        return std::nullopt;
    return ids->empty() ? 0 : ids->front();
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
    // An empty result without an error says "not archived", which lets archiveDataset go on to
    // import.
    if (!recorder || content.SampleCount == 0)
        return {};
    const QString& first = content.SampleTime.front();
    const QString& last = content.SampleTime.back();
    // Counting the times first avoids loading a range that cannot match: for 500 samples in the
    // file and 480 times in the archive, the search ends here.
    const std::optional<qint64> times = archive.countTimes(recorder->id, first, last);
    if (!times || *times != content.SampleCount)
        return {};
    // Equal counts do not prove equal values, so the range is loaded and its digest compared. A
    // range that fails to load counts as not archived, and its error is not passed on.
    ArchivedDataset range = loadArchivedRange(archive, *recorder, first, last);
    if (!range.ok || range.data.sha256 != sha)
        return {};
    return range;
}

ArchivedDataset archiveDataset(Archive& archive, const DataFileContent& content,
                               const QString& sourceName) {
    ArchivedDataset held = findArchivedDataset(archive, content);
    // Data already held is returned as it is, and a failed look-up stops here too. Without the
    // error test, an archive that could not be read would be taken for one that lacks the data,
    // and an import would follow.
    if (held.ok || !held.error.isEmpty())
        return held;
    const ArchiveSeries series =
        seriesFromDataset(viewOf(content), QStringLiteral("file"), sourceName);
    if (series.isEmpty())
        return failed(QStringLiteral("the data holds no samples"));
    const std::optional<ImportReport> report = archive.importSeries(series);
    if (!report)
        return failed(archive.errorText());
    // The result is loaded back from the archive, not built from the given content, so its digest
    // and times describe what was stored.
    ArchivedDataset result = loadArchivedSeries(archive, report->seriesId);
    // Only a new import gets this text; for a repeated one archivedAs is left alone.
    if (result.ok && !report->repeated)
        result.archivedAs = QStringLiteral("archived as series %1").arg(report->seriesId);
    return result;
}

ArchivedDataset loadArchivedSeries(Archive& archive, qint64 seriesId) {
    std::optional<ArchivedSeries> series = archive.loadSeries(seriesId);
    if (!series)
        return failed(archive.errorText());
    ArchivedDataset result;
    result.ok = true;
    // The content is moved out, so series->content must not be read after this; the reference
    // below points into result instead.
    result.content = std::move(series->content);
    const DataFileContent& content = result.content;
    result.data.source = kSignedSeries;
    result.data.seriesIds = {seriesId};
    result.data.recorderType = content.RecorderName;
    result.data.recorderTitle = content.DataTitle;
    // front and back need at least one sample. A series without samples still loads as ok, with
    // from and to left empty.
    if (content.SampleCount > 0) {
        result.data.from = content.SampleTime.front();
        result.data.to = content.SampleTime.back();
    }
    result.data.sha256 = datasetSha256(viewOf(content));
    return result;
}

ArchivedDataset loadArchivedRange(Archive& archive, const RecorderRow& recorder,
                                  const QString& from, const QString& to) {
    std::optional<ArchiveRange> range = archive.loadRange(recorder.id, from, to);
    if (!range)
        return failed(archive.errorText());
    // Unlike an empty series, an empty range is an error, as there is nothing in it to sign.
    if (range->content.SampleCount == 0)
        return failed(QStringLiteral("no samples in this range"));
    ArchivedDataset result;
    result.ok = true;
    result.content = std::move(range->content);
    result.data.source = kSignedRecorder;
    result.data.seriesIds = rangeSeries(archive, recorder.id, from, to);
    result.data.recorderType = recorder.typeName;
    result.data.recorderTitle = recorder.title;
    // The bounds are kept as asked, not narrowed to the samples found, because currentSha256 loads
    // the range again by them. A sample stored between them later therefore changes the digest.
    result.data.from = from;
    result.data.to = to;
    result.data.sha256 = datasetSha256(viewOf(result.content));
    return result;
}

// On failure the digest is empty and error holds the reason. On success error is not touched, so
// the caller should pass it in empty.
QString currentSha256(Archive& archive, const SignedData& data, QString& error) {
    ArchivedDataset rebuilt;
    // Exactly one id is required; a series source with none or several ends in "names no data".
    if (data.source == kSignedSeries && data.seriesIds.size() == 1) {
        // The series' times with each value as the archive keeps it now: an edited sample
        // changes what the signature names.
        std::optional<ArchiveRange> now = archive.loadSeriesSamples(data.seriesIds.front());
        if (!now) {
            error = archive.errorText();
            return {};
        }
        return datasetSha256(viewOf(now->content));
    } else if (data.source == kSignedRecorder) {
        // SignedData holds no recorder id, so the recorder is found by type and title. If either
        // has changed in the archive since signing, the look-up ends in the error below.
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
