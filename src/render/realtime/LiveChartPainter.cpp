#include "render/realtime/LiveChartPainter.h"

#include "render/history/HistoryChartPainter.h"

namespace korvalo {

void drawLiveChart(QPainter& painter, QSizeF plot, const history::PointTable& points,
                   const QColor& background) {
    history::HistoryChartPicture picture;
    picture.plot = plot;
    picture.points = &points;
    picture.background = background;
    history::draw(painter, picture);
}

} // namespace korvalo
