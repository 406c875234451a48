/*
 * Blends a translucent patch of plot background over the drawing where a scale number overlaps the
 * plot.
 */
#include "render/chart/ScaleBacking.h"

#include <QPainter>

namespace korvalo::chart {

QColor scaleBackingColour(const QColor& background) {
    QColor colour = background;
    colour.setAlphaF(static_cast<float>(kScaleBackingOpacity));
    return colour;
}

void drawScaleBacking(QPainter& painter, const QRectF& text, const QRectF& plot,
                      const QColor& background) {
    const QRectF box = text & plot;
    if (text.isEmpty() || box.isEmpty())
        return;
    painter.save();
    // Under a mode such as Source the fill would replace the curves instead of dimming them.
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.fillRect(box, scaleBackingColour(background));
    painter.restore();
}

} // namespace korvalo::chart
