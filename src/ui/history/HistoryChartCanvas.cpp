/*
 * Paints a point table in twips and reports mouse presses through the same conversion. The table
 * is held by pointer, not copied, so its owner must keep it alive until setPicture is given
 * another one or nullptr.
 */
#include "ui/history/HistoryChartCanvas.h"

#include "core/history/ChartGeometry.h"
#include "render/history/HistoryChartPainter.h"

#include <QMouseEvent>
#include <QPainter>

namespace korvalo {

HistoryChartCanvas::HistoryChartCanvas(QWidget* parent) : QWidget(parent) {
    // Qt no longer clears the background with this attribute, so paintEvent must cover the whole
    // widget.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setBackgroundRole(QPalette::Base);
}

void HistoryChartCanvas::setPicture(const history::PointTable* points) {
    m_points = points;
    update();
}

void HistoryChartCanvas::setLayoutScale(double scale) {
    m_layoutScale = scale;
    update();
}

double HistoryChartCanvas::twipsPerPixel() const {
    // At 96 dpi, scale 1 gives 1440 / 96 = 15 twips per pixel, and scale 2 gives 7.5.
    return history::kTwipsPerInch / (logicalDpiX() * m_layoutScale);
}

QSizeF HistoryChartCanvas::sizeInTwips() const {
    return QSizeF(width() * twipsPerPixel(), height() * twipsPerPixel());
}

void HistoryChartCanvas::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QColor background = palette().color(QPalette::Base);
    if (!m_points) {
        painter.fillRect(rect(), background);
        return;
    }
    painter.scale(1.0 / twipsPerPixel(), 1.0 / twipsPerPixel());
    history::HistoryChartPicture picture;
    picture.plot = sizeInTwips();
    picture.points = m_points;
    picture.background = background;
    history::draw(painter, picture);
}

void HistoryChartCanvas::mousePressEvent(QMouseEvent* event) {
    emit pressed(event->position().x() * twipsPerPixel());
    QWidget::mousePressEvent(event);
}

} // namespace korvalo
