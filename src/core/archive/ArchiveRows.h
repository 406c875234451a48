#pragma once

// A series row as the archive stores it and as its audit entry holds it: the import entry's
// "row", and each of the rows of the "migrated" entry, so that verify can tell which column
// of a row was changed.

#include <QJsonObject>
#include <QString>

#include <vector>

class QSqlQuery;

namespace korvalo {

struct StoredSeriesRow {
    qint64 id = 0;
    qint64 recorderId = 0; // not in the entry: the recorder is named by its type and title
    QString recorderType;
    QString title;
    QString description;
    QString source;
    QString sourceName;
    QString importedAt;
    QString host;
    QString user;
    qint64 utcOffset = 0;
    qint64 sampleCount = 0;
    QString firstTime;
    QString lastTime;
    QString channels; // as stored: channelsText()
    QString sha256;
    QString recording;
    int recordsForm = 1;
    QString device; // a download's device path; empty in entries of older schemas
};

// The columns the rows below read, in their order, joined with the recorder as `r`.
QString storedSeriesColumns();
StoredSeriesRow storedSeriesRow(const QSqlQuery& query);

// The entry's form of a row, and back.
QJsonObject seriesRowDetails(const StoredSeriesRow& row);
StoredSeriesRow seriesRowFromDetails(const QJsonObject& details);

struct RowDifference {
    QString field; // for the operator: "host", "OS user", ...
    QString stored;
    QString entry;
};
std::vector<RowDifference> rowDifferences(const StoredSeriesRow& stored,
                                          const StoredSeriesRow& entry);

// What an import of this row was, for the operator: "download of 2024-03-15 by op on pc".
QString seriesImportText(const StoredSeriesRow& row);

} // namespace korvalo
