#pragma once

// The archived data a signature or a note names, and how to read it back: the whole of one
// series, or a recorder's samples in a time range. Only archived data can be signed, so a
// dataset that is not archived yet is imported first, as `archive import` does.

#include "core/archive/Archive.h"
#include "core/files/DataFile.h"

#include <QJsonObject>
#include <QString>

#include <vector>

namespace korvalo {

inline const QString kSignedSeries = QStringLiteral("series");
inline const QString kSignedRecorder = QStringLiteral("recorder");

struct SignedData {
    QString source; // kSignedSeries or kSignedRecorder
    std::vector<qint64> seriesIds;
    QString recorderType;
    QString recorderTitle;
    // recorder: the range asked for (an empty end is open); series: its first and last time.
    QString from;
    QString to;
    QString sha256; // datasetSha256 of the dataset
};

// The entry's form: "source", "series" (array), "type", "title", "from", "to", "sha256".
void addSignedData(QJsonObject& details, const SignedData& data);
SignedData signedDataFromDetails(const QJsonObject& details);

struct ArchivedDataset {
    bool ok = false;
    QString error;      // why not, for the operator
    QString archivedAs; // "archived as series 7" when the import happened just now
    SignedData data;
    DataFileContent content;
};

// The series that holds exactly these records (the oldest); 0 when none; nullopt on failure.
std::optional<qint64> seriesHoldingRecords(Archive& archive, const QString& sha256);

// The data as the archive holds it already: the series with exactly these records, else the
// recorder's samples from the dataset's first to its last time when they are exactly these.
// Not ok, with an empty error, when the archive does not hold it.
ArchivedDataset findArchivedDataset(Archive& archive, const DataFileContent& content);

// A dataset from a file or the window: as the archive holds it, else imported as a new series
// of source "file" named sourceName.
ArchivedDataset archiveDataset(Archive& archive, const DataFileContent& content,
                               const QString& sourceName);
// The whole of one series, rebuilt from its records.
ArchivedDataset loadArchivedSeries(Archive& archive, qint64 seriesId);
// A recorder's samples from from to to, as Archive::loadRange reads them.
ArchivedDataset loadArchivedRange(Archive& archive, const RecorderRow& recorder,
                                  const QString& from, const QString& to);

// The SHA-256 of the data as it is stored now, rebuilt the way it was signed (a series: its
// records' times with the values the archive keeps now; a range: the recorder's samples in
// it); empty with error set when it cannot be rebuilt (the series or recorder is gone).
QString currentSha256(Archive& archive, const SignedData& data, QString& error);

} // namespace korvalo
