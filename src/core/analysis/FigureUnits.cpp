/*
 * Chooses the unit text for a figure row by looking up the row's kind in a fixed table and
 * switching on that kind. The table's order must match figureRowLabels(), since the row number is
 * the only link between them.
 */
#include "core/analysis/FigureUnits.h"

#include <iterator>

namespace korvalo::analysis {

namespace {

enum class Kind { Value, Duration, Share, Count, Text, DegreeMinutes, Mkt };

// Indexed as figureRowLabels().
constexpr Kind kRowKinds[] = {
    Kind::Value, Kind::Value,         Kind::Value,         Kind::Value,
    Kind::Value, Kind::Duration,      Kind::Duration,      Kind::Share,
    Kind::Share, Kind::Count,         Kind::Count,         Kind::Text,
    Kind::Text,  Kind::DegreeMinutes, Kind::DegreeMinutes, Kind::Mkt,
};

} // namespace

FigureUnit figureUnit(int row, const QString& shownUnit, bool temperature) {
    // A row outside the table gets an empty unit but still counts as applying, because applies
    // defaults to true.
    if (row < 0 || row >= static_cast<int>(std::size(kRowKinds)))
        return {};
    switch (kRowKinds[row]) {
    case Kind::Value:
        return {shownUnit};
    case Kind::Duration:
        return {QStringLiteral("h:mm:ss")};
    case Kind::Share:
        return {QStringLiteral("%")};
    case Kind::Count:
    case Kind::Text:
        return {};
    case Kind::DegreeMinutes:
        // An empty unit alone would look like a count, so applies is set to false here. For a
        // channel shown in °C, row 13 gives "°C·min".
        if (!temperature)
            return {QString(), false};
        return {shownUnit + QStringLiteral("\u00B7min")};
    case Kind::Mkt:
        if (!temperature)
            return {QString(), false};
        return {shownUnit};
    }
    return {};
}

QString notApplicableText() {
    return QStringLiteral("\u2014");
}

} // namespace korvalo::analysis
