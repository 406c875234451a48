#include "render/chart/ChartPainter.h"

#include "render/chart/CurveRuns.h"
#include "render/chart/DevicePoints.h"
#include "render/chart/LinePixels.h"

#include <QImage>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPen>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace korvalo::chart {

namespace {

QPen curvePen(const QColor& colour) {
    QPen pen(colour);
    pen.setWidth(1);
    pen.setCosmetic(true);
    return pen;
}

QPointF pixelCentre(int column, int row) {
    return QPointF(column + 0.5, row + 0.5);
}

// A curve of a pen `width` device pixels wide is the one-pixel curve drawn width x width times,
// shifted left and up by 0 .. width - 1 pixels, row by row: every mode draws its copies in
// this order, so they leave the same pixels. A point on a logical pixel's centre lies in the
// last device pixel of it, so the copies fill that logical pixel.
template <typename Draw> void forEachCopy(int width, Draw draw) {
    for (int dy = 0; dy < width; ++dy)
        for (int dx = 0; dx < width; ++dx)
            draw(QPoint(-dx, -dy));
}

// The engine's lines of every copy, each copy drawn whole before the next.
template <typename Draw> void drawCopies(QPainter& painter, int width, Draw draw) {
    const QTransform inDevice = painter.worldTransform();
    forEachCopy(width, [&](QPoint shift) {
        painter.setWorldTransform(QTransform::fromTranslate(shift.x(), shift.y()) * inDevice);
        draw();
    });
    painter.setWorldTransform(inDevice);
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

// The decimated curves as runs of pixels, each pixel set once, where that leaves the same pixels
// as the engine's lines would: a raster device with every point on it, drawing in its own
// pixels (a whole-pixel shift at most), opaque colours painted over what is there. False where
// it does not, or a segment's pixels are not known; nothing is drawn then.
bool fillCurveRuns(QPainter& painter, const DevicePoints& device, int32_t count,
                   const std::array<QColor, 4>& colours, int firstRow, int lastRow, int width) {
    QPaintEngine* engine = painter.paintEngine();
    if (!engine || engine->type() != QPaintEngine::Raster || !engine->paintDevice())
        return false;
    if (painter.compositionMode() != QPainter::CompositionMode_SourceOver ||
        painter.opacity() != 1.0)
        return false;
    for (int c = 0; c < device.channels; ++c)
        if (device.drawn[c] && colours[c].alpha() != 255)
            return false;
    const QTransform toEngine = painter.deviceTransform();
    if (toEngine.type() > QTransform::TxTranslate || toEngine.dx() != std::round(toEngine.dx()) ||
        toEngine.dy() != std::round(toEngine.dy()))
        return false;
    // The engine cuts a line at a pixel beyond its device's edges before it draws it, which
    // moves the pixels of what is left; lines that end within that are drawn whole.
    const QPaintDevice* target = engine->paintDevice();
    const QRect onTarget =
        device.bounds.translated(static_cast<int>(toEngine.dx()), static_cast<int>(toEngine.dy()));
    if (!QRect(0, 0, target->width(), target->height())
             .adjusted(-1 + (width - 1), -1 + (width - 1), 1, 1)
             .contains(onTarget))
        return false;
    // A wider curve's copies lie up to width - 1 rows higher: rows below the plot reach into it.
    const int runsLastRow = lastRow + (width - 1);

    // The learnt line shapes serve every later picture drawn on this thread.
    thread_local LinePixels lines;
    const QImage::Format format = target->devType() == QInternal::Image
                                      ? static_cast<const QImage*>(target)->format()
                                      : QImage::Format_Invalid;
    if (format == QImage::Format_RGB32 || format == QImage::Format_ARGB32_Premultiplied) {
        // On an image of 32-bit pixels the runs go onto a transparent layer that is drawn over
        // it once: a filled rect costs a call per pixel row, and runs are one pixel wide.
        // Opaque over transparent leaves exactly the runs' pixels, and the engine clips the
        // layer as it would clip them. Lines stay within their points' box, give or take the
        // rows of rounding, so the layer does.
        // A wider curve's copies lie up to width - 1 pixels left of and above the runs; those
        // outside the plot's rows would be clipped, so the layer holds just its rows.
        const QRect box = device.bounds.adjusted(-(width - 1), -LinePixels::kRowSlack - (width - 1),
                                                 0, LinePixels::kRowSlack);
        const QRect area = box & QRect(QPoint(box.left(), firstRow), QPoint(box.right(), lastRow));
        if (area.isEmpty())
            return true; // every pixel would be clipped away
        // The layer's memory is kept for the next picture of this thread.
        thread_local std::vector<QRgb> pixels;
        const std::size_t stride = static_cast<std::size_t>(area.width());
        pixels.assign(stride * static_cast<std::size_t>(area.height()), 0);
        std::array<QRgb, 4> opaque{};
        for (int c = 0; c < 4; ++c)
            opaque[c] = colours[c].rgba(); // opaque, so premultiplied as it is
        const auto write = [&](int column, int top, int height, int slot) {
            const int first = std::max(top, area.top());
            const int last = std::min(top + height - 1, area.bottom());
            QRgb* pixel = pixels.data() + (first - area.top()) * stride + (column - area.left());
            for (int r = first; r <= last; ++r, pixel += stride)
                *pixel = opaque[slot];
        };
        // The copies go onto the one layer in their order, so it is drawn once.
        struct Run {
            int column, top, height, slot;
        };
        thread_local std::vector<Run> runs;
        runs.clear();
        const bool known = curveRuns(device, count, firstRow, runsLastRow, lines,
                                     [&](int column, int top, int height, int slot) {
                                         if (width == 1)
                                             write(column, top, height, slot);
                                         else
                                             runs.push_back({column, top, height, slot});
                                     });
        if (!known)
            return false;
        if (width > 1)
            forEachCopy(width, [&](QPoint shift) {
                for (const Run& run : runs)
                    write(run.column + shift.x(), run.top + shift.y(), run.height, run.slot);
            });
        const QImage layer(reinterpret_cast<const uchar*>(pixels.data()), area.width(),
                           area.height(), static_cast<qsizetype>(stride * sizeof(QRgb)),
                           QImage::Format_ARGB32_Premultiplied);
        painter.drawImage(area.topLeft(), layer);
        return true;
    }
    std::array<std::vector<QRect>, 4> runs;
    const bool known = curveRuns(device, count, firstRow, runsLastRow, lines,
                                 [&](int column, int top, int height, int slot) {
                                     runs[slot].emplace_back(column, top, 1, height);
                                 });
    if (!known)
        return false;
    painter.setPen(Qt::NoPen);
    const QTransform inDevice = painter.worldTransform();
    forEachCopy(width, [&](QPoint shift) {
        painter.setWorldTransform(QTransform::fromTranslate(shift.x(), shift.y()) * inDevice);
        for (int c = 0; c < 4; ++c) {
            if (runs[c].empty())
                continue;
            painter.setBrush(colours[c]);
            painter.drawRects(runs[c].data(), static_cast<int>(runs[c].size()));
        }
    });
    painter.setWorldTransform(inDevice);
    return true;
}

} // namespace

int curveWidthPixels(const QPainter& painter) {
    const QPaintDevice* device = painter.device();
    const double ratio = device ? device->devicePixelRatio() : 1.0;
    return std::max(1, static_cast<int>(std::lround(ratio)));
}

void drawChartGrid(QPainter& painter, QSizeF plot) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(curvePen(toQColor(history::kGridColour)));
    // The last lines fall on the plot's far edges, outside it, as on the window's canvas.
    painter.setClipRect(QRectF(QPointF(0, 0), plot), Qt::IntersectClip);
    const double w = plot.width(), h = plot.height();
    const int width = curveWidthPixels(painter);
    if (width == 1) {
        for (int i = 0; i <= history::kGridDivisions; ++i) {
            const double x = i * w / history::kGridDivisions;
            const double y = i * h / history::kGridDivisions;
            painter.drawLine(QPointF(x, 0), QPointF(x, h));
            painter.drawLine(QPointF(0, y), QPointF(w, y));
        }
    } else {
        // One logical pixel wide like the curves: each line of the one-device-pixel grid
        // again in the next width - 1 device columns (rows), or the ones before it where
        // those would leave the plot, drawn in device pixels. The clip stays where it was set.
        const QTransform toDevice = painter.deviceTransform();
        const QRectF onDevice = toDevice.mapRect(QRectF(QPointF(0, 0), plot));
        const int lastColumn = static_cast<int>(std::ceil(onDevice.right())) - 1;
        const int lastRow = static_cast<int>(std::ceil(onDevice.bottom())) - 1;
        auto step = [width](double at, int last) {
            const int first = static_cast<int>(std::floor(at));
            return first <= last && first + width - 1 > last ? -1 : 1;
        };
        painter.setWorldTransform(QTransform());
        painter.setViewTransformEnabled(false);
        painter.setWorldTransform(painter.deviceTransform().inverted());
        for (int i = 0; i <= history::kGridDivisions; ++i) {
            const double x = i * w / history::kGridDivisions;
            const double y = i * h / history::kGridDivisions;
            const QLineF vertical(toDevice.map(QPointF(x, 0)), toDevice.map(QPointF(x, h)));
            const QLineF horizontal(toDevice.map(QPointF(0, y)), toDevice.map(QPointF(w, y)));
            const int right = step(vertical.x1(), lastColumn);
            const int down = step(horizontal.y1(), lastRow);
            for (int d = 0; d < width; ++d) {
                painter.drawLine(vertical.translated(d * right, 0));
                painter.drawLine(horizontal.translated(0, d * down));
            }
        }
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

    const int firstRow = static_cast<int>(std::floor(deviceRect.top()));
    const int lastRow = static_cast<int>(std::ceil(deviceRect.bottom())) - 1;
    const int width = curveWidthPixels(painter);
    if (drawing == CurveDrawing::SegmentBySegment)
        drawCopies(painter, width,
                   [&] { drawSegmentBySegment(painter, device, points.count, pens); });
    else if (!fillCurveRuns(painter, device, points.count, colours, firstRow, lastRow, width))
        drawCopies(painter, width, [&] {
            drawDecimated(painter, device, points.count, pens, firstRow, lastRow + (width - 1));
        });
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

void drawShades(QPainter& painter, QSizeF plot, const std::vector<ShadeSpan>& shades,
                const std::array<QColor, 4>& colours) {
    // Light enough that the grid and every curve stay readable through overlapping shades.
    constexpr int kShadeAlpha = 40;
    for (const ShadeSpan& shade : shades) {
        QColor colour = colours[size_t(shade.slot & 3)];
        colour.setAlpha(kShadeAlpha);
        const double x0 = std::clamp(std::min(shade.x0, shade.x1), 0.0, plot.width());
        const double x1 = std::clamp(std::max(shade.x0, shade.x1), 0.0, plot.width());
        painter.fillRect(QRectF(x0, 0.0, x1 - x0, plot.height()), colour);
    }
}

void draw(QPainter& painter, const ChartPicture& picture) {
    if (picture.clear)
        painter.fillRect(QRectF(QPointF(0, 0), picture.plot), picture.background);
    drawShades(painter, picture.plot, picture.shades, picture.colours);
    drawChartGrid(painter, picture.plot);
    if (picture.points)
        drawChartCurves(painter, picture.plot, *picture.points, picture.colours, picture.drawing);
    drawLimitLines(painter, picture.plot, picture.limits, picture.colours);
}

} // namespace korvalo::chart
