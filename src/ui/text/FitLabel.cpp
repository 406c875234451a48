/*
 * Draws a label's text on one line, shrinking or eliding it when the label is too narrow. fitted()
 * works out the font and the text to show and caches them; size queries, geometry and painting all
 * start from it, so they agree on what is drawn. A label can also paint a backing where its text
 * overlaps a chart, and its accessible name is built from its role and full text.
 */
#include "ui/text/FitLabel.h"

#include "render/chart/ScaleBacking.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QFontMetricsF>
#include <QPainter>
#include <QStyle>

#include <algorithm>
#include <cmath>

namespace korvalo {

namespace {

// A fit label's accessible name follows its text and role.
class FitLabelAccessible : public QAccessibleWidget {
public:
    // Reports the label as static text; only the name is answered differently from a plain widget.
    explicit FitLabelAccessible(FitLabel* label)
        : QAccessibleWidget(label, QAccessible::StaticText) {}
    // A name set explicitly on the label wins; otherwise the name is the role with the full text,
    // even when the screen shows an elided one.
    QString text(QAccessible::Text kind) const override {
        const auto* label = static_cast<const FitLabel*>(widget());
        if (kind == QAccessible::Name)
            return label->accessibleName().isEmpty() ? label->accessibleText()
                                                     : label->accessibleName();
        return QAccessibleWidget::text(kind);
    }
};

// Qt offers each installed factory the class name of an object. The literal must match the class's
// qualified name, or the static_cast is never reached; null leaves the object to other factories.
QAccessibleInterface* fitLabelAccessible(const QString& className, QObject* object) {
    if (className == QLatin1String("korvalo::FitLabel") && object && object->isWidgetType())
        return new FitLabelAccessible(static_cast<FitLabel*>(object));
    return nullptr;
}

} // namespace

FitLabel::FitLabel(QWidget* parent) : QLabel(parent) {
    // The static initialiser runs once, for the first label created, so the factory is not
    // installed again for each label.
    static const bool installed = [] {
        QAccessible::installFactory(fitLabelAccessible);
        return true;
    }();
    Q_UNUSED(installed);
}

// With the role "Status" and the text "Ready" this gives "Status: Ready".
QString FitLabel::accessibleText() const {
    return m_role.isEmpty() ? text() : m_role + QStringLiteral(": ") + text();
}

// A negative indent, Qt's default, counts as 0. The indent comes off the right edge for
// right-aligned text and otherwise off the left, also for centred text.
QRect FitLabel::textArea() const {
    const int indentPixels = indent() > 0 ? indent() : 0;
    QRect area = contentsRect();
    if (alignment() & Qt::AlignRight)
        area.setRight(area.right() - indentPixels);
    else
        area.setLeft(area.left() + indentPixels);
    return area;
}

// Fits again only when the text, font, width or resolution has changed, so repeated calls during
// one paint are cheap. Anything new that influences the fit must join this comparison.
text::FittedText FitLabel::fitted() const {
    const QString shown = text();
    const QFont base = font();
    const int width = textArea().width();
    FitCache& cache = m_fitCache;
    // The font measures on this label's device, so its resolution is part of the question.
    if (cache.width != width || cache.dpiX != logicalDpiX() || cache.dpiY != logicalDpiY() ||
        cache.text != shown || cache.font != base) {
        cache.fit = text::fitText(shown, base, width, this, text::kScreenFitFloorPoints);
        cache.text = shown;
        cache.font = base;
        cache.width = width;
        cache.dpiX = logicalDpiX();
        cache.dpiY = logicalDpiY();
    }
    return cache.fit;
}

// How many pixels wider the label must be to show its text whole at the smallest permitted font.
// Text that was merely shrunk needs none. If 83.2 pixels are needed and 80 are there, the result
// is 84 - 80 = 4.
int FitLabel::wholeTextShortfall() const {
    if (!fitted().elided)
        return 0;
    const double whole = text::leastWholeWidth(text(), font(), this, text::kScreenFitFloorPoints);
    return std::max(0, static_cast<int>(std::ceil(whole)) - textArea().width());
}

QRectF FitLabel::drawnTextRect() const {
    const text::FittedText fit = fitted();
    if (fit.shown.isEmpty())
        return {};
    const QFontMetricsF metrics(fit.font, const_cast<FitLabel*>(this));
    const QRect area = textArea();
    const QRectF line(0, 0, fit.width, metrics.height());
    const Qt::Alignment align = alignment();
    // QRect::right() is the last pixel inside, hence the + 1. In an area from 0, 100 wide, a text
    // of 30 starts at 99 + 1 - 30 = 70 when right-aligned and at 35 when centred.
    const double x = align & Qt::AlignRight     ? area.right() + 1 - fit.width
                     : align & Qt::AlignHCenter ? area.left() + (area.width() - fit.width) / 2
                                                : area.left();
    const double y = align & Qt::AlignBottom ? area.bottom() + 1 - line.height()
                     : align & Qt::AlignTop  ? area.top()
                                             : area.top() + (area.height() - line.height()) / 2;
    return line.translated(x, y);
}

// A null plot turns the backing off. The plot must lie in the same window as this label, because
// backingRect() maps through that window.
void FitLabel::setBackingPlot(const QWidget* plot) {
    m_backingPlot = plot;
    update();
}

QRectF FitLabel::backingRect() const {
    if (!m_backingPlot)
        return {};
    const QWidget* top = window();
    // The plot need not be a parent of the label, so its corner is mapped up to the common window
    // and then down into label coordinates.
    const QRectF plot(mapFrom(top, m_backingPlot->mapTo(top, QPoint(0, 0))), m_backingPlot->size());
    return drawnTextRect() & plot;
}

void FitLabel::paintEvent(QPaintEvent*) {
    const text::FittedText fit = fitted();
    // The tip offers the full text only while the drawn one differs from it, and is cleared
    // otherwise, so a tool tip set from outside does not last.
    const QString tip = fit.changed() ? text() : QString();
    // Skips the call when nothing changed, since setToolTip() sends an event each time and this
    // runs on every paint.
    if (toolTip() != tip)
        setToolTip(tip);
    if (fit.shown.isEmpty())
        return;
    QPainter painter(this);
    // Painted before the text, which would otherwise be covered. The rectangle is empty without a
    // plot or an overlap.
    const QRectF backing = backingRect();
    if (!backing.isEmpty())
        chart::drawScaleBacking(painter, drawnTextRect(), backing,
                                m_backingPlot->palette().color(m_backingPlot->backgroundRole()));
    painter.setFont(fit.font);
    painter.setPen(
        palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, foregroundRole()));
    painter.drawText(textArea(), int(alignment()) | Qt::TextSingleLine, fit.shown);
}

} // namespace korvalo
