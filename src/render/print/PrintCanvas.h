#pragma once

#include "core/print/ReportLayout.h"
#include "render/text/TextFit.h"

#include <QFont>
#include <QPointF>
#include <QRectF>

#include <vector>

class QPaintDevice;
class QPainter;
class QString;

namespace korvalo::print {

// A canvas of the printouts (preview widget, image, printer page, PDF page): its size in twips
// and how many device units make one twip.
struct CanvasMetrics {
    double widthTwips = 0;
    double heightTwips = 0;
    double dotsPerTwipX = 1;
    double dotsPerTwipY = 1;

    // A device at its logical resolution; a printer's or PDF page measures as its paper.
    static CanvasMetrics of(const QPaintDevice& device);
    // A canvas of a given size in twips drawn at dpi device units per inch.
    static CanvasMetrics ofTwips(double widthTwips, double heightTwips, double dpiX, double dpiY);

    // Device position of a point given in layout millimetres, stretched by kx and ky.
    QPointF at(double xMm, double yMm, double kx = 1.0, double ky = 1.0) const;
};

// The printouts' font at a point size, never bold: the windows' text font (the family the
// layout was made for is a Windows bitmap font that is not installed here).
QFont printFont(double pointSize);

// Writes texts with their top-left corner at a point, the way the layout places them, each by
// the fit rule in its box (text::fitText): smaller down to 70 % of the size, then cut.
class TextWriter {
public:
    explicit TextWriter(QPainter& painter) : m_painter(painter) {}
    void setPointSize(double pointSize);
    double pointSize() const { return m_pointSize; }
    // How a text would be drawn in a box boxWidth device units wide.
    text::FittedText fit(const QString& text, double boxWidth) const;
    void write(QPointF topLeft, const QString& text, double boxWidth);
    // Where write would draw the text: its line's box (empty for no text).
    QRectF drawnRect(QPointF topLeft, const QString& text, double boxWidth) const;

private:
    QPainter& m_painter;
    double m_pointSize = 0;
};

// Writes placed texts at the writer's size, each in its row's room (rowBoxWidths) up to the
// canvas's right edge.
void writePlacedTexts(TextWriter& writer, const CanvasMetrics& canvas,
                      const std::vector<PlacedText>& texts, double kx = 1.0, double ky = 1.0);
// The canvas's width in layout millimetres (stretched by kx).
double canvasWidthMm(const CanvasMetrics& canvas, double kx = 1.0);

} // namespace korvalo::print
