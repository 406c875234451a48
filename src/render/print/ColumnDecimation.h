#pragma once

#include <QPolygonF>

namespace korvalo::print {

// Reduces a polyline whose x never decreases to at most four points per device pixel column
// (the first, the lowest, the highest and the last, in the order they occur). Drawn with a
// one-pixel pen it covers the same pixels as the full polyline, at a cost that follows the
// canvas width rather than the number of points.
void decimateToColumns(const QPolygonF& points, QPolygonF& out);

} // namespace korvalo::print
