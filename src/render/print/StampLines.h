#pragma once

#include "core/archive/OutputStamp.h"
#include "render/print/PrintCanvas.h"

class QPainter;

namespace korvalo::print {

// The stamp's lines below the page number (StampLayout.h), stretched by kx and ky as the page
// they close; nothing for an empty stamp. Drawn with the painter's current pen.
void drawStampLines(QPainter& painter, const CanvasMetrics& canvas, const OutputStamp& stamp,
                    double kx = 1.0, double ky = 1.0);

} // namespace korvalo::print
