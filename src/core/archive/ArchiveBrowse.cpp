// Reading for the archive browser: recorders filled from their newest series, search, coverage.
#include "core/archive/ArchiveBrowse.h"

#include <QSqlQuery>

#include <map>

namespace korvalo {

namespace {

// Fills in recorders from their newest series, matches them against a search text and finds those
// with data at a given time. browseRecorders joins the archive's recorders with newestSeries in
// memory by recorder id, so one query over the series serves the whole list. Times are compared as
// texts, in SQL and in seriesCovers alike, so a time passed in must have the form the series use.
struct NewestSeries {
    QString source;
    QString sourceName;
    QString importedAt;
    QString firstTime;
    QString lastTime;
};

// The newest series (by its last sample) of each recorder, in one pass over the series.
std::map<qint64, NewestSeries> newestSeries(Archive& archive) {
    std::map<qint64, NewestSeries> newest;
    QSqlQuery query(archive.database());
    query.setForwardOnly(true);
    // A failed query gives an empty map, and browseRecorders then returns the recorders without
    // filling anything in. Series with the same last sample are ordered by id, so the higher id
    // wins.
    if (!query.exec(QStringLiteral("SELECT recorder_id, source, source_name, imported_at, "
                                   "first_time, last_time FROM series "
                                   "ORDER BY recorder_id, last_time, id")))
        return newest;
    while (query.next()) {
        // Later rows of a recorder are newer and replace the earlier ones.
        newest[query.value(0).toLongLong()] = {query.value(1).toString(), query.value(2).toString(),
                                               query.value(3).toString(), query.value(4).toString(),
                                               query.value(5).toString()};
    }
    return newest;
}

} // namespace

// Fills gaps in the returned rows only: what the archive already gives is kept, nothing is written
// back, and a recorder without series stays as it is.
std::vector<RecorderRow> browseRecorders(Archive& archive) {
    std::vector<RecorderRow> rows = archive.recorders();
    const std::map<qint64, NewestSeries> newest = newestSeries(archive);
    for (RecorderRow& row : rows) {
        const auto found = newest.find(row.id);
        if (found == newest.end())
            continue;
        const NewestSeries& series = found->second;
        if (row.lastDownload.isEmpty())
            row.lastDownload = series.importedAt;
        // A description of blanks counts as missing. The four texts go into one arg() call, so a
        // "%3" inside a source name is not taken for a placeholder.
        if (row.description.trimmed().isEmpty())
            row.description =
                QStringLiteral("%1 %2, %3 to %4")
                    .arg(series.source, series.sourceName, series.firstTime, series.lastTime);
    }
    return rows;
}

// Every word must occur, but each may be in a different field: "lab north" finds a recorder titled
// "Lab 2" whose description mentions "North". A search that is empty or only spaces matches every
// recorder.
bool recorderMatches(const RecorderRow& recorder, const QString& search) {
    const QStringList words = search.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (const QString& word : words) {
        if (!recorder.title.contains(word, Qt::CaseInsensitive) &&
            !recorder.typeName.contains(word, Qt::CaseInsensitive) &&
            !recorder.description.contains(word, Qt::CaseInsensitive))
            return false;
    }
    return true;
}

// A recorder counts only if a single series spans the time: with one series ending at 08:00 and
// the next starting at 09:00, 08:30 is not covered. An empty set means no recorder covers it,
// nullopt that the query failed.
std::optional<std::set<qint64>> recordersCovering(Archive& archive, const QString& time) {
    QSqlQuery query(archive.database());
    query.prepare(QStringLiteral(
        "SELECT DISTINCT recorder_id FROM series WHERE first_time <= ? AND last_time >= ?"));
    query.addBindValue(time);
    query.addBindValue(time);
    if (!query.exec())
        return std::nullopt;
    std::set<qint64> ids;
    while (query.next())
        ids.insert(query.value(0).toLongLong());
    return ids;
}

// Both ends count as covered, the same rule as the query in recordersCovering; change the two
// together.
bool seriesCovers(const SeriesRow& series, const QString& time) {
    return series.firstTime <= time && time <= series.lastTime;
}

} // namespace korvalo
