#pragma once

// The unit each figure row of the Analysis tab is read in, so a value never stands alone, and
// the rows that mean nothing for a channel (degree-minutes and MKT of a humidity channel).

#include <QString>

namespace korvalo::analysis {

struct FigureUnit {
    QString unit;        // empty for a count or a text that carries its own words
    bool applies = true; // false: the row shows notApplicableText()
};

// The unit of row `row` of figureRowLabels() for a channel shown in `shownUnit` ("°C", "°F",
// "%RH", ...); `temperature` tells a temperature channel.
FigureUnit figureUnit(int row, const QString& shownUnit, bool temperature);

// What a row that does not apply shows.
QString notApplicableText();

} // namespace korvalo::analysis
