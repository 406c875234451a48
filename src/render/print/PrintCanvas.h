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
    // A printer page's unprintable margins, in twips: drawing starts at the corner of its
    // printable area (left, top), and nothing past right and bottom reaches the paper.
    double marginLeftTwips = 0;
    double marginTopTwips = 0;
    double marginRightTwips = 0;
    double marginBottomTwips = 0;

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
    // The fit rule shrinks no further than this (when it is above the rule's own floor) and
    // cuts instead; 0 leaves the rule's floor.
    void setFloorPointSize(double pointSize) { m_floorPointSize = pointSize; }
    // How a text would be drawn in a box boxWidth device units wide.
    text::FittedText fit(const QString& text, double boxWidth) const;
    void write(QPointF topLeft, const QString& text, double boxWidth);
    // Where write would draw the text: its line's box (empty for no text).
    QRectF drawnRect(QPointF topLeft, const QString& text, double boxWidth) const;

private:
    QPainter& m_painter;
    double m_pointSize = 0;
    double m_floorPointSize = 0;
};

// Writes placed texts at the writer's size, each in its row's room (rowBoxWidths) up to the
// canvas's right edge.
void writePlacedTexts(TextWriter& writer, const CanvasMetrics& canvas,
                      const std::vector<PlacedText>& texts, double kx = 1.0, double ky = 1.0);
// The canvas's width in layout millimetres (stretched by kx).
double canvasWidthMm(const CanvasMetrics& canvas, double kx = 1.0);
// Where text boxes end, in layout millimetres from the drawing's origin (stretched by kx, ky):
// kPaperEdgeMm inside the paper's right and bottom edges, or inside the printable area when
// the printer's margin there is wider.
double textRightMm(const CanvasMetrics& canvas, double kx = 1.0);
double textBottomMm(const CanvasMetrics& canvas, double ky = 1.0);
// How far a page's foot (page number and stamp lines) moves up so that its lowest line, at
// lowestTopMm and pointSize high, ends by textBottomMm; 0 when it already does.
double footLiftMm(double lowestTopMm, double pointSize, const CanvasMetrics& canvas,
                  const QPaintDevice* device, double ky = 1.0);
// Raises the texts of a page's foot (at or below the page number's row) by liftMm.
void raiseFoot(std::vector<PlacedText>& texts, double liftMm);
// The height of a line of the printouts' font at a size, in layout millimetres (stretched by
// ky) on a canvas drawn on device.
double lineHeightMm(double pointSize, const CanvasMetrics& canvas, const QPaintDevice* device,
                    double ky = 1.0);

} // namespace korvalo::print
