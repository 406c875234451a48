/*
 * Moves a series row between three shapes, a query result, a StoredSeriesRow and the JSON object
 * an audit entry holds, and compares two such rows field by field. A row read by storedSeriesRow()
 * goes out through seriesRowDetails(); the entry's object comes back through
 * seriesRowFromDetails(), and rowDifferences() sets the two side by side. The column list and its
 * reader are tied by position, the two JSON functions by shared keys, so a new field has to be
 * added to each of them. No function here reports an error: a missing value arrives as empty text
 * or zero.
 */
#include "core/archive/ArchiveRows.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSqlQuery>
#include <QVariant>

namespace korvalo {

namespace {

// The keys are shared by the writer and the reader of an entry's row. Entries already stored carry
// these names, so after a rename the field of an older entry would read as empty or zero.
const QString kType = QStringLiteral("type");
const QString kTitle = QStringLiteral("title");
const QString kDescription = QStringLiteral("description");
const QString kSource = QStringLiteral("source");
const QString kName = QStringLiteral("name");
const QString kImportedAt = QStringLiteral("imported_at");
const QString kHost = QStringLiteral("host");
const QString kUser = QStringLiteral("user");
const QString kUtcOffset = QStringLiteral("utc_offset");
const QString kRecords = QStringLiteral("records");
const QString kFirst = QStringLiteral("first");
const QString kLast = QStringLiteral("last");
const QString kChannels = QStringLiteral("channels");
const QString kSha256 = QStringLiteral("sha256");
const QString kRecording = QStringLiteral("recording");
const QString kForm = QStringLiteral("records_format");
const QString kDevice = QStringLiteral("device");

} // namespace

// A column's position here is its index in storedSeriesRow(): s.id is 0 and s.device is 18. A
// column added in the middle shifts every later index there. The query has to name the series
// table `s` as well.
QString storedSeriesColumns() {
    return QStringLiteral("s.id, s.recorder_id, r.type_name, r.title, r.description, s.source, "
                          "s.source_name, s.imported_at, s.host, s.os_user, s.utc_offset, "
                          "s.sample_count, s.first_time, s.last_time, s.channels, "
                          "s.records_sha256, s.recording, s.records_format, s.device");
}

// Reads the record the query stands on, so a successful next() must come first. A NULL column
// becomes an empty string or 0.
StoredSeriesRow storedSeriesRow(const QSqlQuery& query) {
    StoredSeriesRow row;
    row.id = query.value(0).toLongLong();
    row.recorderId = query.value(1).toLongLong();
    row.recorderType = query.value(2).toString();
    row.title = query.value(3).toString();
    row.description = query.value(4).toString();
    row.source = query.value(5).toString();
    row.sourceName = query.value(6).toString();
    row.importedAt = query.value(7).toString();
    row.host = query.value(8).toString();
    row.user = query.value(9).toString();
    row.utcOffset = query.value(10).toLongLong();
    row.sampleCount = query.value(11).toLongLong();
    row.firstTime = query.value(12).toString();
    row.lastTime = query.value(13).toString();
    row.channels = query.value(14).toString();
    row.sha256 = query.value(15).toString();
    row.recording = query.value(16).toString();
    row.recordsForm = query.value(17).toInt();
    row.device = query.value(18).toString();
    return row;
}

// The row's id is left out, so a row read back from an entry has id 0. The channels go in as a
// JSON array parsed from their stored text; text that is no JSON array gives an empty one.
QJsonObject seriesRowDetails(const StoredSeriesRow& row) {
    return {{kType, row.recorderType},
            {kTitle, row.title},
            {kDescription, row.description},
            {kSource, row.source},
            {kName, row.sourceName},
            {kImportedAt, row.importedAt},
            {kHost, row.host},
            {kUser, row.user},
            {kUtcOffset, row.utcOffset},
            {kRecords, row.sampleCount},
            {kFirst, row.firstTime},
            {kLast, row.lastTime},
            {kChannels, QJsonDocument::fromJson(row.channels.toUtf8()).array()},
            {kSha256, row.sha256},
            {kRecording, row.recording},
            {kForm, row.recordsForm},
            {kDevice, row.device}};
}

StoredSeriesRow seriesRowFromDetails(const QJsonObject& details) {
    StoredSeriesRow row;
    row.recorderType = details.value(kType).toString();
    row.title = details.value(kTitle).toString();
    row.description = details.value(kDescription).toString();
    row.source = details.value(kSource).toString();
    row.sourceName = details.value(kName).toString();
    row.importedAt = details.value(kImportedAt).toString();
    row.host = details.value(kHost).toString();
    row.user = details.value(kUser).toString();
    // toInteger() keeps 64 bits; toInt() would give 0 for a number beyond the range of int.
    row.utcOffset = details.value(kUtcOffset).toInteger();
    row.sampleCount = details.value(kRecords).toInteger();
    row.firstTime = details.value(kFirst).toString();
    row.lastTime = details.value(kLast).toString();
    // Written back as compact text, the shape rowDifferences() compares. Qt writes an object's
    // keys sorted, so the order of the keys in the entry makes no difference.
    row.channels = QString::fromUtf8(
        QJsonDocument(details.value(kChannels).toArray()).toJson(QJsonDocument::Compact));
    row.sha256 = details.value(kSha256).toString();
    row.recording = details.value(kRecording).toString();
    row.recordsForm = details.value(kForm).toInt();
    row.device = details.value(kDevice).toString();
    return row;
}

// Differences come in the order of the calls below, and an empty result means that the compared
// fields agree. The ids and the description take no part.
std::vector<RowDifference> rowDifferences(const StoredSeriesRow& stored,
                                          const StoredSeriesRow& entry) {
    std::vector<RowDifference> differences;
    // The comparison is exact, case and spaces included, but a null QString equals an empty one,
    // so a NULL column matches an empty text in the entry.
    const auto compare = [&differences](const char* field, const QString& a, const QString& b) {
        if (a != b)
            differences.push_back({QString::fromLatin1(field), a, b});
    };
    compare("recorder type", stored.recorderType, entry.recorderType);
    compare("recorder title", stored.title, entry.title);
    compare("source", stored.source, entry.source);
    compare("source name", stored.sourceName, entry.sourceName);
    compare("import time", stored.importedAt, entry.importedAt);
    compare("host", stored.host, entry.host);
    compare("OS user", stored.user, entry.user);
    compare("UTC offset", QString::number(stored.utcOffset), QString::number(entry.utcOffset));
    compare("sample count", QString::number(stored.sampleCount),
            QString::number(entry.sampleCount));
    compare("first time", stored.firstTime, entry.firstTime);
    compare("last time", stored.lastTime, entry.lastTime);
    // The stored text and the entry's array, both in the compact form channelsText() writes.
    compare("channels",
            QString::fromUtf8(
                QJsonDocument::fromJson(stored.channels.toUtf8()).toJson(QJsonDocument::Compact)),
            entry.channels);
    compare("records SHA-256", stored.sha256, entry.sha256);
    compare("recording", stored.recording, entry.recording);
    compare("records format", QString::number(stored.recordsForm),
            QString::number(entry.recordsForm));
    compare("device", stored.device, entry.device);
    return differences;
}

// Only "download" and "online" have a wording of their own; any other source takes the last one,
// as in "import of run.dat on 2024-03-15 by op on pc".
QString seriesImportText(const StoredSeriesRow& row) {
    // Ten characters hold the date of an ISO time: "2024-03-15T09:30:00" gives "2024-03-15". A
    // shorter text stays whole.
    const QString date = row.importedAt.left(10);
    QString what;
    if (row.source == QLatin1String("download"))
        what = QStringLiteral("download of %1").arg(date);
    else if (row.source == QLatin1String("online"))
        what = QStringLiteral("online recording of %1").arg(date);
    else
        what = QStringLiteral("import of %1 on %2").arg(row.sourceName, date);
    // One arg() call fills all three places at once, so a "%2" inside a file name is left as it
    // is; chained calls would replace it.
    return QStringLiteral("%1 by %2 on %3").arg(what, row.user, row.host);
}

} // namespace korvalo
