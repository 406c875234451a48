#pragma once

// What the archive browser asks of a read-only archive beyond its plain rows: the newest
// series of each recorder to fill what the recorder row lacks, a search over recorders, and
// which series cover a moment.

#include "core/archive/Archive.h"

#include <QString>

#include <optional>
#include <set>
#include <vector>

namespace korvalo {

// The recorders, each with a description and a last download: where the recorder row has
// none, the newest series says where the data came from and when it was imported.
std::vector<RecorderRow> browseRecorders(Archive& archive);

// Whether every word of the search text is in the recorder's title, type or description
// (case-insensitive); an empty search matches all.
bool recorderMatches(const RecorderRow& recorder, const QString& search);

// The recorders with a series whose samples reach over time (first <= time <= last); empty on
// failure (archive.errorText() says why).
std::optional<std::set<qint64>> recordersCovering(Archive& archive, const QString& time);

// Whether a series' samples reach over time.
bool seriesCovers(const SeriesRow& series, const QString& time);

} // namespace korvalo
