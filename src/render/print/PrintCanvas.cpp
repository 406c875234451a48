#include "render/print/PrintCanvas.h"

#include "core/print/PrintUnits.h"
#include "core/print/TextBoxes.h"
#include "render/text/Fonts.h"

#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QString>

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
        const QRectF paper = page->pageLayout().fullRectPoints();
        return ofTwips(paper.width() * kTwipsPerPoint, paper.height() * kTwipsPerPoint, dpiX, dpiY);
    }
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
    return text::fitText(text, printFont(m_pointSize), boxWidth, m_painter.device());
}

void TextWriter::write(QPointF topLeft, const QString& text, double boxWidth) {
    if (text.isEmpty())
        return;
    const text::FittedText fitted = fit(text, boxWidth);
    m_painter.setFont(fitted.font);
    const double ascent = QFontMetricsF(fitted.font, m_painter.device()).ascent();
    m_painter.drawText(QPointF(topLeft.x(), topLeft.y() + ascent), fitted.shown);
}

QRectF TextWriter::drawnRect(QPointF topLeft, const QString& text, double boxWidth) const {
    if (text.isEmpty())
        return {};
    const text::FittedText fitted = fit(text, boxWidth);
    const QFontMetricsF metrics(fitted.font, m_painter.device());
    return {topLeft, QSizeF(fitted.width, metrics.height())};
}

double canvasWidthMm(const CanvasMetrics& canvas, double kx) {
    return canvas.widthTwips / kTwipsPerMm / kx;
}

void writePlacedTexts(TextWriter& writer, const CanvasMetrics& canvas,
                      const std::vector<PlacedText>& texts, double kx, double ky) {
    const std::vector<double> widths = rowBoxWidths(texts, canvasWidthMm(canvas, kx));
    for (size_t i = 0; i < texts.size(); ++i)
        writer.write(canvas.at(texts[i].xMm, texts[i].yMm, kx, ky), texts[i].text,
                     widths[i] * kTwipsPerMm * kx * canvas.dotsPerTwipX);
}

} // namespace korvalo::print
