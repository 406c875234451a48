#pragma once

#include <QColor>
#include <QRectF>

class QPainter;

namespace korvalo::chart {

// How much of the plot's background lies behind a scale number inside the plot: a curve under
// the number still shows faintly, but never through its digits.
inline constexpr double kScaleBackingOpacity = 0.8;

// The plot's background at the backing's opacity.
QColor scaleBackingColour(const QColor& background);

// Fills the part of the number's text box (its line's height, its advance's width) that lies
// inside the plot with the plot's
// background at kScaleBackingOpacity, over what is drawn there; the number is drawn after it.
// Both rectangles are in the painter's coordinates. Window and printout share it.
void drawScaleBacking(QPainter& painter, const QRectF& text, const QRectF& plot,
                      const QColor& background);

} // namespace korvalo::chart
