#pragma once

#include <QStringList>

class QTableView;

namespace korvalo::test {

// What cannot be read in a sheet as it is laid out now: a column title that is neither whole
// nor cut with "…" and its full text as tooltip, a title line wider than its column, a title
// taller than the header, a shown value wider than its cell or not right-aligned, a row lower
// than its font's line, channel columns that leave the view's width unused. Empty when all
// reads.
QStringList sheetFaults(const QTableView& view, int firstChannelColumn = 2);

} // namespace korvalo::test
