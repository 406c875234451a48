#include "render/chart/ChartPainter.h"

#include <QPaintDevice>
#include <QPainter>
#include <QPen>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <vector>

namespace korvalo::chart {

namespace {

// Device coordinates are kept well inside the rasteriser's fixed-point range.
constexpr double kDeviceLimit = 4.0e6;

int devicePixel(double value) {
    if (!(value > -kDeviceLimit)) // also NaN
        return static_cast<int>(-kDeviceLimit);
    if (value > kDeviceLimit)
        return static_cast<int>(kDeviceLimit);
    return static_cast<int>(std::floor(value));
}

QPen curvePen(const QColor& colour) {
    QPen pen(colour);
    pen.setWidth(1);
    pen.setCosmetic(true);
    return pen;
}

QPointF pixelCentre(int column, int row) {
    return QPointF(column + 0.5, row + 0.5);
}

// Device pixel of every point: column per sample, row per sample and slot.
struct DevicePoints {
    std::vector<int> column;
    std::vector<int> row;    // [sample * channels + slot]
    std::vector<char> drawn; // false for a slot with no scale (NaN)
    int channels = 0;
    int rowOf(int32_t j, int c) const { return row[static_cast<std::size_t>(j) * channels + c]; }
};

DevicePoints toDevice(const PointTable& points, const QTransform& transform) {
    DevicePoints device;
    device.channels = points.channels;
    device.column.resize(points.count);
    device.row.resize(static_cast<std::size_t>(points.count) * points.channels);
    device.drawn.assign(points.channels, 1);
    // The transform is a scale and a shift (no rotation), so x and y map independently.
    const double sx = transform.m11(), dx = transform.dx();
    const double sy = transform.m22(), dy = transform.dy();
    for (int32_t j = 0; j < points.count; ++j) {
        device.column[j] = devicePixel(points.x(j) * sx + dx);
        for (int c = 0; c < points.channels; ++c) {
            const float y = points.y(j, c);
            if (std::isnan(y))
                device.drawn[c] = 0;
            device.row[static_cast<std::size_t>(j) * points.channels + c] =
                devicePixel(y * sy + dy);
        }
    }
    return device;
}

void drawSegmentBySegment(QPainter& painter, const DevicePoints& device, int32_t count,
                          const std::array<QPen, 4>& pens) {
    for (int32_t j = 0; j + 1 < count; ++j) {
        for (int c = 0; c < device.channels; ++c) {
            if (!device.drawn[c])
                continue;
            const int x0 = device.column[j], x1 = device.column[j + 1];
            const int y0 = device.rowOf(j, c), y1 = device.rowOf(j + 1, c);
            if (x0 == x1 && y0 == y1)
                continue;
            painter.setPen(pens[c]);
            painter.drawLine(pixelCentre(x0, y0), pixelCentre(x1, y1));
        }
    }
}

// Resolves which slot's pixel ends on top in each row of one device column, as drawing the
// column's segments in sample order (all slots of a segment before the next) would leave it:
// the segments are visited last-drawn first and each row keeps the first slot that reaches it.
class ColumnResolver {
public:
    ColumnResolver(int firstRow, int lastRow)
        : m_firstRow(firstRow), m_rows(std::max(0, lastRow - firstRow + 1)), m_winner(m_rows, -1),
          m_next(m_rows + 1) {}

    // Draws the column's within-column segments j = from .. to - 1.
    void draw(QPainter& painter, const DevicePoints& device, int column, int32_t from, int32_t to,
              const std::array<QPen, 4>& pens) {
        if (m_rows == 0)
            return;
        // Rows this column can touch, so resetting costs what the curves cover.
        int low = m_rows, high = -1;
        for (int32_t j = from; j <= to; ++j)
            for (int c = 0; c < device.channels; ++c) {
                if (!device.drawn[c])
                    continue;
                const int r = std::clamp(device.rowOf(j, c) - m_firstRow, -1, m_rows);
                low = std::min(low, std::max(r, 0));
                high = std::max(high, std::min(r, m_rows - 1));
            }
        if (low > high)
            return;
        for (int r = low; r <= high; ++r) {
            m_winner[r] = -1;
            m_next[r] = r;
        }
        m_next[high + 1] = high + 1;
        int open = high - low + 1;

        for (int32_t j = to - 1; j >= from && open > 0; --j) {
            for (int c = device.channels - 1; c >= 0 && open > 0; --c) {
                if (!device.drawn[c])
                    continue;
                const int y0 = device.rowOf(j, c), y1 = device.rowOf(j + 1, c);
                if (y0 == y1)
                    continue; // a point joined to itself draws nothing
                const int a = std::max(std::min(y0, y1) - m_firstRow, low);
                const int b = std::min(std::max(y0, y1) - m_firstRow, high);
                if (a > b)
                    continue;
                for (int r = find(a); r <= b; r = find(r + 1)) {
                    m_winner[r] = c;
                    m_next[r] = r + 1;
                    --open;
                }
            }
        }

        int r = low;
        while (r <= high) {
            const int slot = m_winner[r];
            int end = r;
            while (end + 1 <= high && m_winner[end + 1] == slot)
                ++end;
            if (slot >= 0) // exactly the pixels of the run (a one-pixel line would be offset)
                painter.fillRect(QRect(column, r + m_firstRow, 1, end - r + 1), pens[slot].color());
            r = end + 1;
        }
    }

private:
    int find(int r) {
        int root = r;
        while (m_next[root] != root)
            root = m_next[root];
        while (m_next[r] != root) {
            const int up = m_next[r];
            m_next[r] = root;
            r = up;
        }
        return root;
    }

    int m_firstRow;
    int m_rows;
    std::vector<int> m_winner;
    std::vector<int> m_next;
};

void drawDecimated(QPainter& painter, const DevicePoints& device, int32_t count,
                   const std::array<QPen, 4>& pens, int firstRow, int lastRow) {
    ColumnResolver resolver(firstRow, lastRow);
    int32_t j = 0;
    while (j < count) {
        const int column = device.column[j];
        int32_t last = j;
        while (last + 1 < count && device.column[last + 1] == column)
            ++last;
        if (last > j)
            resolver.draw(painter, device, column, j, last, pens);
        if (last + 1 < count) {
            // The segment into the next column, drawn as it is, after this column and before
            // the next one.
            for (int c = 0; c < device.channels; ++c) {
                if (!device.drawn[c])
                    continue;
                painter.setPen(pens[c]);
                painter.drawLine(pixelCentre(column, device.rowOf(last, c)),
                                 pixelCentre(device.column[last + 1], device.rowOf(last + 1, c)));
            }
        }
        j = last + 1;
    }
}

} // namespace

void drawChartGrid(QPainter& painter, QSizeF plot) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(curvePen(toQColor(history::kGridColour)));
    // The last lines fall on the plot's far edges, outside it, as on the window's canvas.
    painter.setClipRect(QRectF(QPointF(0, 0), plot), Qt::IntersectClip);
    const double w = plot.width(), h = plot.height();
    for (int i = 0; i <= history::kGridDivisions; ++i) {
        const double x = i * w / history::kGridDivisions;
        const double y = i * h / history::kGridDivisions;
        painter.drawLine(QPointF(x, 0), QPointF(x, h));
        painter.drawLine(QPointF(0, y), QPointF(w, y));
    }
    painter.restore();
}

void drawChartCurves(QPainter& painter, QSizeF plot, const PointTable& points,
                     const std::array<QColor, 4>& colours, CurveDrawing drawing) {
    if (points.count < 2 || points.channels <= 0)
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setClipRect(QRectF(QPointF(0, 0), plot), Qt::IntersectClip);
    // Device pixels of the paint device itself: on a high-density screen a logical pixel is
    // several device pixels, and the curves are resolved at the finer grid.
    const QTransform transform = painter.deviceTransform();
    const QRectF deviceRect = transform.mapRect(QRectF(QPointF(0, 0), plot));
    // From here on, draw in device pixels: undo what the painter adds after its world and view
    // transforms (the device's pixel ratio, a widget's offset in its window). The clip stays
    // where it was set.
    painter.setWorldTransform(QTransform());
    painter.setViewTransformEnabled(false);
    painter.setWorldTransform(painter.deviceTransform().inverted());

    const DevicePoints device = toDevice(points, transform);
    std::array<QPen, 4> pens;
    for (int c = 0; c < 4; ++c)
        pens[c] = curvePen(colours[c]);

    if (drawing == CurveDrawing::SegmentBySegment)
        drawSegmentBySegment(painter, device, points.count, pens);
    else
        drawDecimated(painter, device, points.count, pens,
                      static_cast<int>(std::floor(deviceRect.top())),
                      static_cast<int>(std::ceil(deviceRect.bottom())) - 1);
    painter.restore();
}

void drawLimitLines(QPainter& painter, QSizeF plot, const std::vector<history::LimitLine>& lines,
                    const std::array<QColor, 4>& colours) {
    if (lines.empty())
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    for (const history::LimitLine& line : lines) {
        QPen pen(colours[line.slot & 3], 0); // cosmetic: one device pixel
        pen.setDashPattern({6, 4});
        painter.setPen(pen);
        painter.drawLine(QPointF(0, line.y), QPointF(plot.width(), line.y));
    }
    painter.restore();
}

void draw(QPainter& painter, const ChartPicture& picture) {
    if (picture.clear)
        painter.fillRect(QRectF(QPointF(0, 0), picture.plot), picture.background);
    drawChartGrid(painter, picture.plot);
    if (picture.points)
        drawChartCurves(painter, picture.plot, *picture.points, picture.colours, picture.drawing);
    drawLimitLines(painter, picture.plot, picture.limits, picture.colours);
}

} // namespace korvalo::chart
