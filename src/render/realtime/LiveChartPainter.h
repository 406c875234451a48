#pragma once

#include "core/chart/PointTable.h"

#include <QColor>
#include <QSizeF>

class QPainter;

namespace korvalo {

// The live chart's picture: the historical chart's grid and curves over a point table of the
// live window (see buildLivePointTable), in twips of the plot.
void drawLiveChart(QPainter& painter, QSizeF plot, const chart::PointTable& points,
                   const QColor& background = Qt::white);

} // namespace korvalo
