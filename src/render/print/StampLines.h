#pragma once

#include "core/archive/OutputStamp.h"
#include "core/print/StampLayout.h"
#include "render/print/PrintCanvas.h"

class QPainter;

namespace korvalo::print {

// Where the stamp's lines go on a page: raised by liftMm from their places in StampLayout.h,
// stepMm apart, at pointSize (layout millimetres, stretched by the page's ky).
struct StampPlacement {
    double liftMm = 0;
    double pointSize = kStampPointSize;
    double stepMm = kReportRowStep;
};

// The stamp's lines below the page number, stretched by kx and ky as the page they close;
// nothing for an empty stamp. Drawn with the painter's current pen.
void drawStampLines(QPainter& painter, const CanvasMetrics& canvas, const OutputStamp& stamp,
                    double kx = 1.0, double ky = 1.0, const StampPlacement& placement = {});

// How far the foot of a page (its page number when it has one, and the stamp's lines) moves up
// to end inside the printable area (footLiftMm).
double pageFootLiftMm(const CanvasMetrics& canvas, const QPaintDevice* device,
                      const OutputStamp& stamp, bool hasPageNumber, double ky = 1.0);

// The stamp of a page without a page number, between ceilingMm (where the text above it ends)
// and the printable area's bottom: raised as far as it must; where it then would reach above
// ceilingMm, its lines follow at their line height, and then at smaller sizes down to the fit
// rule's floor.
StampPlacement placeStampBelow(double ceilingMm, const CanvasMetrics& canvas,
                               const QPaintDevice* device, const OutputStamp& stamp, double ky);

} // namespace korvalo::print
