/*
 * Cuts a text that is wider than the room left by margins and indent with an ellipsis, and leaves
 * the painting to QLabel when the text fits.
 */
#include "ui/history/ElidedLabel.h"

#include <QPainter>

namespace korvalo {

void ElidedLabel::paintEvent(QPaintEvent* event) {
    const QRect area = contentsRect().adjusted(indent() > 0 ? indent() : 0, 0, 0, 0);
    if (fontMetrics().horizontalAdvance(text()) <= area.width()) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    painter.setPen(palette().color(foregroundRole()));
    const QString shown = fontMetrics().elidedText(text(), Qt::ElideRight, area.width());
    painter.drawText(area, Qt::AlignLeft | Qt::AlignVCenter, shown);
}

} // namespace korvalo
