/*
 * Walks the polyline one device pixel column at a time and passes on only the points that fix the
 * column's vertical extent and its joins to the neighbouring columns.
 */
#include "render/print/ColumnDecimation.h"

#include <cmath>

namespace korvalo::print {

void decimateToColumns(const QPolygonF& points, QPolygonF& out) {
    out.clear();
    const qsizetype count = points.size();
    if (count == 0)
        return;
    qsizetype first = 0;
    while (first < count) {
        const double column = std::floor(points[first].x());
        qsizetype end = first + 1;
        qsizetype low = first;
        qsizetype high = first;
        while (end < count && std::floor(points[end].x()) == column) {
            if (points[end].y() < points[low].y())
                low = end;
            if (points[end].y() > points[high].y())
                high = end;
            ++end;
        }
        const qsizetype last = end - 1;
        out.append(points[first]);
        // The extremes go out in index order and without repeats. Heights 5, 9, 2, 7 in one column
        // keep all four points; 5, 5, 5 keep the first and last.
        const qsizetype a = low < high ? low : high;
        const qsizetype b = low < high ? high : low;
        if (a != first && a != last)
            out.append(points[a]);
        if (b != first && b != last && b != a)
            out.append(points[b]);
        if (last != first)
            out.append(points[last]);
        first = end;
    }
}

} // namespace korvalo::print
