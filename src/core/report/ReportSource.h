#pragma once

// Where the data of a release report stands in the archive: a whole series, a recorder's
// archived range, or not archived at all; with the series' ids, the recorder's description and
// the archive's anchor at the time of printing.

#include "core/archive/ArchiveTarget.h"

#include <QString>

#include <vector>

namespace korvalo {
class Archive;
}

namespace korvalo::report {

struct ReportSource {
    QString dataSource; // "series", "recorder", or empty: not archived
    std::vector<qint64> seriesIds;
    QString anchor;      // the anchor line; empty when not archived
    QString description; // the recorder's, when the archive knows the recorder
    bool archived() const { return !dataSource.isEmpty(); }
};

struct ReportSourceLookup {
    ReportSource source;
    QString problem; // the archive could not be read; the report is then not archived
};

// Data from a file or a series: archived when a series holds exactly these records (their
// SHA-256); the series is the oldest one that does.
ReportSourceLookup lookUpReportSeries(Archive& archive, const QString& dataSha256,
                                      const QString& recorderType, const QString& title);
// The same on the archive of a target, opened read-only for the look-up; a SQLite file that
// does not exist holds nothing and is not made.
ReportSourceLookup lookUpReportSeries(const ArchiveTarget& target, const QString& dataSha256,
                                      const QString& recorderType, const QString& title);
// A recorder's archived samples from `from` to `to` (empty: open): the series reaching into the
// range.
ReportSourceLookup lookUpReportRange(Archive& archive, qint64 recorderId, const QString& from,
                                     const QString& to);
// The same on the archive of a target for the recorder of this type and title, as a range read
// out of it names its recorder.
ReportSourceLookup lookUpReportRange(const ArchiveTarget& target, const QString& recorderType,
                                     const QString& title, const QString& from, const QString& to);

} // namespace korvalo::report
