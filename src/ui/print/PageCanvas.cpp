/*
 * Shows a page on screen through a drawing callback. The page size is kept in twips, and each
 * paint gives the callback metrics worked out from it and the current screen resolution.
 */
#include "ui/print/PageCanvas.h"

#include "core/print/PrintUnits.h"

#include <QPaintEvent>
#include <QPainter>

#include <cmath>

namespace korvalo {

int twipsToPixelsX(const QWidget& widget, double twips) {
    // Rounds to the nearest pixel: at 96 dpi, 1000 twips are 66.67 and become 67.
    return static_cast<int>(std::lround(twips * widget.logicalDpiX() / print::kTwipsPerInch));
}

int twipsToPixelsY(const QWidget& widget, double twips) {
    return static_cast<int>(std::lround(twips * widget.logicalDpiY() / print::kTwipsPerInch));
}

PageCanvas::PageCanvas(QWidget* parent) : QWidget(parent) {
    setAutoFillBackground(false);
    // Qt no longer clears the background, so paintEvent() must fill the exposed area even without
    // a drawer.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void PageCanvas::setDrawer(Drawer drawer) {
    m_drawer = std::move(drawer);
    update();
}

void PageCanvas::setSizeTwips(double widthTwips, double heightTwips) {
    m_widthTwips = widthTwips;
    m_heightTwips = heightTwips;
    resize(twipsToPixelsX(*this, widthTwips), twipsToPixelsY(*this, heightTwips));
}

print::CanvasMetrics PageCanvas::metrics() const {
    return print::CanvasMetrics::ofTwips(m_widthTwips, m_heightTwips, logicalDpiX(), logicalDpiY());
}

void PageCanvas::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.fillRect(event->rect(), palette().color(QPalette::Base));
    if (m_drawer)
        m_drawer(painter, metrics());
}

} // namespace korvalo
