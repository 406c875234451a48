#pragma once

#include "core/archive/OutputStamp.h"
#include "render/print/PrintCanvas.h"

class QPainter;

namespace korvalo::print {

// The stamp's lines below the page number (StampLayout.h), stretched by kx and ky as the page
// they close and raised by liftMm; nothing for an empty stamp. Drawn with the painter's current
// pen.
void drawStampLines(QPainter& painter, const CanvasMetrics& canvas, const OutputStamp& stamp,
                    double kx = 1.0, double ky = 1.0, double liftMm = 0.0);

// How far the foot of a page (its page number when it has one, and the stamp's lines) moves up
// to end inside the printable area (footLiftMm).
double pageFootLiftMm(const CanvasMetrics& canvas, const QPaintDevice* device,
                      const OutputStamp& stamp, bool hasPageNumber, double ky = 1.0);

} // namespace korvalo::print
