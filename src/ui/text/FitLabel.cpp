#include "ui/text/FitLabel.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QStyle>

namespace korvalo {

QRect FitLabel::textArea() const {
    const int indentPixels = indent() > 0 ? indent() : 0;
    QRect area = contentsRect();
    if (alignment() & Qt::AlignRight)
        area.setRight(area.right() - indentPixels);
    else
        area.setLeft(area.left() + indentPixels);
    return area;
}

text::FittedText FitLabel::fitted() const {
    return text::fitText(text(), font(), textArea().width(), this);
}

QRectF FitLabel::drawnTextRect() const {
    const text::FittedText fit = fitted();
    if (fit.shown.isEmpty())
        return {};
    const QFontMetricsF metrics(fit.font, const_cast<FitLabel*>(this));
    const QRect area = textArea();
    const QRectF line(0, 0, fit.width, metrics.height());
    const Qt::Alignment align = alignment();
    const double x = align & Qt::AlignRight     ? area.right() + 1 - fit.width
                     : align & Qt::AlignHCenter ? area.left() + (area.width() - fit.width) / 2
                                                : area.left();
    const double y = align & Qt::AlignBottom ? area.bottom() + 1 - line.height()
                     : align & Qt::AlignTop  ? area.top()
                                             : area.top() + (area.height() - line.height()) / 2;
    return line.translated(x, y);
}

void FitLabel::paintEvent(QPaintEvent*) {
    const text::FittedText fit = fitted();
    const QString tip = fit.changed() ? text() : QString();
    if (toolTip() != tip)
        setToolTip(tip);
    if (fit.shown.isEmpty())
        return;
    QPainter painter(this);
    painter.setFont(fit.font);
    painter.setPen(
        palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, foregroundRole()));
    painter.drawText(textArea(), int(alignment()) | Qt::TextSingleLine, fit.shown);
}

} // namespace korvalo
