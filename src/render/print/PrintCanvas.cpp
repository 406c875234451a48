/*
 * Measures a drawing surface in twips and places text on it in layout millimetres. A position goes
 * from millimetres to twips, through the stretch factors, to device units; text limits and line
 * heights go back the other way. TextWriter chooses the font and the shown text in one fitting
 * step that both drawing and measuring use, so its size and floor must be set before either.
 */
#include "render/print/PrintCanvas.h"

#include "core/print/PrintUnits.h"
#include "core/print/TextBoxes.h"
#include "render/text/Fonts.h"

#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QString>

#include <algorithm>

namespace korvalo::print {

namespace {
constexpr double kTwipsPerPoint = 20.0;
} // namespace

CanvasMetrics CanvasMetrics::of(const QPaintDevice& device) {
    const double dpiX = device.logicalDpiX();
    const double dpiY = device.logicalDpiY();
    // A page measures as its whole sheet of paper, though drawing starts at the corner of its
    // printable area: the graph is stretched to the paper, not shrunk by the printer's margins.
    if (const auto* page = dynamic_cast<const QPagedPaintDevice*>(&device)) {
        const QPageLayout layout = page->pageLayout();
        // fullRectPoints gives whole points: upright A4, 595 by 842, becomes 11900 by 16840 twips.
        const QRectF paper = layout.fullRectPoints();
        const QMarginsF margins = layout.marginsPoints();
        CanvasMetrics metrics =
            ofTwips(paper.width() * kTwipsPerPoint, paper.height() * kTwipsPerPoint, dpiX, dpiY);
        metrics.marginLeftTwips = margins.left() * kTwipsPerPoint;
        metrics.marginTopTwips = margins.top() * kTwipsPerPoint;
        metrics.marginRightTwips = margins.right() * kTwipsPerPoint;
        metrics.marginBottomTwips = margins.bottom() * kTwipsPerPoint;
        return metrics;
    }
    // A surface 960 pixels wide at 96 dpi is 10 inches, so 14400 twips.
    return ofTwips(device.width() * kTwipsPerInch / dpiX, device.height() * kTwipsPerInch / dpiY,
                   dpiX, dpiY);
}

CanvasMetrics CanvasMetrics::ofTwips(double widthTwips, double heightTwips, double dpiX,
                                     double dpiY) {
    return {widthTwips, heightTwips, dpiX / kTwipsPerInch, dpiY / kTwipsPerInch};
}

QPointF CanvasMetrics::at(double xMm, double yMm, double kx, double ky) const {
    return {xMm * kTwipsPerMm * kx * dotsPerTwipX, yMm * kTwipsPerMm * ky * dotsPerTwipY};
}

QFont printFont(double pointSize) {
    return text::textFont(pointSize);
}

void TextWriter::setPointSize(double pointSize) {
    m_pointSize = pointSize;
}

text::FittedText TextWriter::fit(const QString& text, double boxWidth) const {
    text::FittedText fitted =
        text::fitText(text, printFont(m_pointSize), boxWidth, m_painter.device());
    // With the floor at 0 any positive size passes and the first fit stands. The tolerance keeps a
    // font exactly at the floor from failing through rounding.
    if (fitted.font.pointSizeF() >= m_floorPointSize - 1e-9)
        return fitted;
    // Below the writer's floor: the text at the floor size, cut to the box.
    text::FittedText cut = text::fitText(text, printFont(m_floorPointSize), 0, m_painter.device());
    const QFontMetricsF metrics(cut.font, m_painter.device());
    // One device unit of the box is kept back, and a box narrower than that counts as zero wide,
    // not negative.
    cut.shown = metrics.elidedText(text, Qt::ElideRight, std::max(boxWidth - 1.0, 0.0));
    cut.width = metrics.horizontalAdvance(cut.shown);
    cut.shrunk = m_floorPointSize < m_pointSize;
    cut.elided = cut.shown != text;
    return cut;
}

void TextWriter::write(QPointF topLeft, const QString& text, double boxWidth) {
    if (text.isEmpty())
        return;
    const text::FittedText fitted = fit(text, boxWidth);
    m_painter.setFont(fitted.font);
    // drawText places the baseline, so the ascent is added to bring the top of the line to
    // topLeft.
    const double ascent = QFontMetricsF(fitted.font, m_painter.device()).ascent();
    m_painter.drawText(QPointF(topLeft.x(), topLeft.y() + ascent), fitted.shown);
}

QRectF TextWriter::drawnRect(QPointF topLeft, const QString& text, double boxWidth) const {
    if (text.isEmpty())
        return {};
    // The same fit as in write gives the same font and width, provided size and floor do not
    // change between the two calls.
    const text::FittedText fitted = fit(text, boxWidth);
    const QFontMetricsF metrics(fitted.font, m_painter.device());
    return {topLeft, QSizeF(fitted.width, metrics.height())};
}

double canvasWidthMm(const CanvasMetrics& canvas, double kx) {
    return canvas.widthTwips / kTwipsPerMm / kx;
}

double textRightMm(const CanvasMetrics& canvas, double kx) {
    // The wider of the two edges counts. The left margin comes off as well, because x is measured
    // from the printable corner: paper 210 mm wide, 5 mm lost at the left and an 8 mm right edge
    // leave 197 mm at kx 1.
    const double edge = std::max(kPaperEdgeMm * kTwipsPerMm, canvas.marginRightTwips);
    return (canvas.widthTwips - canvas.marginLeftTwips - edge) / kTwipsPerMm / kx;
}

double textBottomMm(const CanvasMetrics& canvas, double ky) {
    const double edge = std::max(kPaperEdgeMm * kTwipsPerMm, canvas.marginBottomTwips);
    return (canvas.heightTwips - canvas.marginTopTwips - edge) / kTwipsPerMm / ky;
}

double lineHeightMm(double pointSize, const CanvasMetrics& canvas, const QPaintDevice* device,
                    double ky) {
    const double dots = QFontMetricsF(printFont(pointSize), device).lineSpacing();
    return dots / canvas.dotsPerTwipY / kTwipsPerMm / ky;
}

double footLiftMm(double lowestTopMm, double pointSize, const CanvasMetrics& canvas,
                  const QPaintDevice* device, double ky) {
    const double bottom = lowestTopMm + lineHeightMm(pointSize, canvas, device, ky);
    return std::max(0.0, bottom - textBottomMm(canvas, ky));
}

void raiseFoot(std::vector<PlacedText>& texts, double liftMm) {
    // The tolerance lets a text slightly above the page number's row still move with the foot.
    for (PlacedText& text : texts)
        if (text.yMm >= kPageNumberY - kSameRowMm)
            text.yMm -= liftMm;
}

void writePlacedTexts(TextWriter& writer, const CanvasMetrics& canvas,
                      const std::vector<PlacedText>& texts, double kx, double ky) {
    const std::vector<double> widths = rowBoxWidths(texts, textRightMm(canvas, kx));
    for (size_t i = 0; i < texts.size(); ++i)
        writer.write(canvas.at(texts[i].xMm, texts[i].yMm, kx, ky), texts[i].text,
                     widths[i] * kTwipsPerMm * kx * canvas.dotsPerTwipX);
}

} // namespace korvalo::print
