#include "render/print/PrintCanvas.h"

#include "core/print/PrintUnits.h"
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
    const QFont font = printFont(pointSize);
    m_painter.setFont(font);
    m_ascent = QFontMetricsF(font, m_painter.device()).ascent();
}

void TextWriter::write(QPointF topLeft, const QString& text) {
    if (!text.isEmpty())
        m_painter.drawText(QPointF(topLeft.x(), topLeft.y() + m_ascent), text);
}

} // namespace korvalo::print
