#pragma once

#include "core/chart/PointTable.h"
#include "core/chart/ShadeSpan.h"
#include "core/history/ChartColours.h"
#include "core/history/LimitLines.h"

#include <QColor>
#include <QSizeF>

#include <array>

class QPainter;

namespace korvalo::chart {

inline QColor toQColor(history::Rgb rgb) {
    return QColor(rgb.red, rgb.green, rgb.blue);
}
inline QColor channelColour(int slot) {
    return toQColor(history::kChannelColours[slot & 3]);
}

enum class CurveDrawing {
    // One vertical run per device pixel column and winning channel: the same pixels as the
    // segment-by-segment drawing, at a cost that follows the canvas width.
    Decimated,
    // One line call per segment and channel, in sample order (reference and benchmark).
    SegmentBySegment,
};

// What one picture of a chart (historical or live) needs. Sizes and points are in twips of the
// plot; the painter's transform maps them to the device (widget, image, printer).
struct ChartPicture {
    QSizeF plot;                        // W x H
    const PointTable* points = nullptr; // curves; nullptr or fewer than 2 rows: grid only
    std::array<QColor, 4> colours{channelColour(0), channelColour(1), channelColour(2),
                                  channelColour(3)};
    QColor background = Qt::white;
    bool clear = true;
    CurveDrawing drawing = CurveDrawing::Decimated;
    std::vector<history::LimitLine> limits; // dashed lines over the curves; none by default
    std::vector<ShadeSpan> shades;          // behind the grid and curves; none by default
};

// The 17 x 17 grid lines at sixteenths of the plot, in the grid colour, one logical pixel
// wide (curveWidthPixels): each line of the one-device-pixel grid repeated in the device
// columns (rows) right of (below) it, or left of (above) it at the plot's far edges.
void drawChartGrid(QPainter& painter, QSizeF plot);

// Device pixels across a curve on the painter's device: one logical pixel, the device's pixel
// ratio rounded (1 on printers and ordinary screens, 2 at a scale factor of 2).
int curveWidthPixels(const QPainter& painter);

// The curves of the point table, clipped to the plot, one logical pixel wide, aliased. Points
// are placed on device pixel centres first, in both drawing modes, so the two give the same
// pixels; a curve wider than one device pixel is the one-pixel curve repeated at every shift
// of 0 .. width - 1 pixels left and up, in the same order in both modes.
// Segments that join a point to itself are skipped (they carry no line).
void drawChartCurves(QPainter& painter, QSizeF plot, const PointTable& points,
                     const std::array<QColor, 4>& colours, CurveDrawing drawing);

// The limit lines across the plot, dashed, in their slots' colours, pen width 1.
void drawLimitLines(QPainter& painter, QSizeF plot, const std::vector<history::LimitLine>& lines,
                    const std::array<QColor, 4>& colours);

// The shaded stretches, full plot height, in their slots' colours made translucent.
void drawShades(QPainter& painter, QSizeF plot, const std::vector<ShadeSpan>& shades,
                const std::array<QColor, 4>& colours);

// Clear (optional), shades, grid, curves, limit lines.
void draw(QPainter& painter, const ChartPicture& picture);

} // namespace korvalo::chart
