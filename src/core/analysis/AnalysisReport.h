#pragma once

#include "core/analysis/DatasetAnalysis.h"
#include "core/analysis/Verdict.h"

#include <QByteArray>
#include <QStringList>

namespace korvalo::analysis {

// The analysis as one JSON object (UTF-8, ending in a line end): keys in a fixed order, numbers
// at full precision (the shortest text that reads back as the same double), durations in
// seconds, times as the dataset's time texts, absent values as null. A channel's "mkt_c" is
// in °C whatever the unit shown; an analysis in °F (toFahrenheit) adds "mkt_f" after it.
// An analysis with a range begins with "range", one with days adds "days" after "channels"
// and "bands" to each channel.
QByteArray analysisJson(const DatasetAnalysis& analysis);
// The same with "verdict" last: {"result": "accepted"|"alarm", "reasons": [{"channel", "level",
// "limit", "allowance_kind", "allowance_s", "measured_s"}]}, null when no level is set.
QByteArray analysisJson(const DatasetAnalysis& analysis, const std::optional<Verdict>& verdict);

// "profile: NAME", "verdict: Accepted" or "Alarm", then one "verdict.reason: channel N, ..."
// line per reason ("verdict: no level set" when the profile sets none).
QStringList verdictLines(const QString& profileName, const std::optional<Verdict>& verdict);

// The same keys as "key: value" lines, numbers in the "0.00" form, absent values left empty.
// Each channel's lines begin with "index", each excursion's with "excursion.side"; the dew
// point and absolute humidity keys carry their object's name ("dew_point.max"); a range is one
// first line "range: FROM .. TO", days and bands lines begin "day.", "day.channel.", "band.". Notes
// on the time texts follow the keys.
QStringList analysisLines(const DatasetAnalysis& analysis);

// The notes an analysis carries for its reader ("time steps not increasing: 2", "durations
// unknown: ..."), empty when there is nothing to say.
QStringList analysisNotes(const DatasetAnalysis& analysis);

QString sideText(Side side); // "above" or "below"

} // namespace korvalo::analysis
