/*
 * Builds the source of a report's data from look-ups in the archive, either by the hash of the
 * records or by a recorder and a time range. The overloads that take a target open the archive
 * read-only and hand over to those that take an open one. Both ways end in withAnchor, which
 * supplies the anchor or turns the whole result into a problem.
 */
#include "core/report/ReportSource.h"

#include "core/archive/Archive.h"

#include <QFileInfo>

#include <algorithm>

namespace korvalo::report {

namespace {

QString recorderDescription(Archive& archive, const QString& type, const QString& title) {
    for (const RecorderRow& row : archive.recorders())
        if (row.typeName == type && row.title == title)
            return row.description;
    return {};
}

// The anchor completes a source; without it the report cannot name the archive's state.
ReportSourceLookup withAnchor(Archive& archive, ReportSource source) {
    // A failed anchor read drops the source filled so far, so a caller never gets a source that
    // counts as archived but has no anchor.
    const std::optional<ArchiveAnchor> head = archive.headAnchor();
    if (!head)
        return {{}, archive.errorText()};
    source.anchor = anchorLine(*head);
    return {source, {}};
}

} // namespace

ReportSourceLookup lookUpReportSeries(Archive& archive, const QString& dataSha256,
                                      const QString& recorderType, const QString& title) {
    // No value means the query failed and becomes a problem. An empty list means that no series
    // holds these records, which is a normal answer: neither source nor problem is set.
    const std::optional<std::vector<qint64>> ids = archive.seriesWithRecords(dataSha256);
    if (!ids)
        return {{}, archive.errorText()};
    if (ids->empty())
        return {};
    ReportSource source;
    source.dataSource = QStringLiteral("series");
    // Several series can hold the same records. Taking the first relies on seriesWithRecords
    // listing the oldest one first.
    source.seriesIds = {ids->front()};
    source.description = recorderDescription(archive, recorderType, title);
    return withAnchor(archive, source);
}

ReportSourceLookup lookUpReportSeries(const ArchiveTarget& target, const QString& dataSha256,
                                      const QString& recorderType, const QString& title) {
    // This test must come before the open. It applies to SQLite only, because for other drivers
    // the path says nothing about whether the archive exists.
    if (target.driver == ArchiveDriver::Sqlite && !QFileInfo::exists(target.path))
        return {};
    Archive archive(target);
    if (!archive.open(ArchiveAccess::ReadOnly))
        return {{}, archive.errorText()};
    return lookUpReportSeries(archive, dataSha256, recorderType, title);
}

ReportSourceLookup lookUpReportRange(Archive& archive, qint64 recorderId, const QString& from,
                                     const QString& to) {
    ReportSource source;
    source.dataSource = QStringLiteral("recorder");
    // A series counts when it overlaps the range, even partly. With from 10:00 and to 11:00 on one
    // day, a series from 09:30 to 10:15 is taken, as it ends after 10:00 and starts before 11:00;
    // one from 11:05 on is not. Both bounds are inclusive.
    for (const SeriesRow& row : archive.series(recorderId))
        if ((from.isEmpty() || row.lastTime >= from) && (to.isEmpty() || row.firstTime <= to))
            source.seriesIds.push_back(row.id);
    // Listed newest first; the report names them by id, oldest first.
    std::sort(source.seriesIds.begin(), source.seriesIds.end());
    for (const RecorderRow& row : archive.recorders())
        if (row.id == recorderId)
            source.description = row.description;
    return withAnchor(archive, source);
}

ReportSourceLookup lookUpReportRange(const ArchiveTarget& target, const QString& recorderType,
                                     const QString& title, const QString& from, const QString& to) {
    Archive archive(target);
    if (!archive.open(ArchiveAccess::ReadOnly))
        return {{}, archive.errorText()};
    for (const RecorderRow& row : archive.recorders())
        if (row.typeName == recorderType && row.title == title)
            return lookUpReportRange(archive, row.id, from, to);
    // Here an unknown recorder is a problem, as there is no range to look in without its id. In
    // the look-up by hash it only leaves the description empty.
    return {{},
            QStringLiteral("the archive holds no recorder %1 of type %2").arg(title, recorderType)};
}

} // namespace korvalo::report
