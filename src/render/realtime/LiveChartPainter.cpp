/*
 * Wraps the caller's point table, plot size and background in a ChartPicture and lets
 * chart::draw() paint it; the table is passed by pointer.
 */
#include "render/realtime/LiveChartPainter.h"

#include "render/chart/ChartPainter.h"

namespace korvalo {

void drawLiveChart(QPainter& painter, QSizeF plot, const chart::PointTable& points,
                   const QColor& background) {
    chart::ChartPicture picture;
    picture.plot = plot;
    picture.points = &points;
    picture.background = background;
    chart::draw(painter, picture);
}

} // namespace korvalo
