/*
 * Draws a grid cell in two parts, the value right-aligned and its unit in a strip of fixed width
 * beside it. The unit comes from the model under kUnitRole and is cut from the end of the display
 * text, so it is not drawn twice. paint and sizeHint share that split and the width given to
 * setUnitWidth, which must be set before layout for the strip to have room.
 */
#include "ui/history/FigureCellDelegate.h"

#include "core/analysis/FigureUnits.h"

#include <QApplication>
#include <QPainter>

namespace korvalo {

using analysis::notApplicableText;

namespace {
constexpr int kPadding = 4; // between the cell's edges, the value and its unit
}

FigureCellDelegate::FigureCellDelegate(QObject* parent) : QStyledItemDelegate(parent) {}

QString FigureCellDelegate::valueWithoutUnit(const QString& text, const QString& unit) {
    // Only a unit at the very end is cut, along with the space before it: "10.00 %" with unit "%"
    // gives "10.00".
    if (unit.isEmpty() || !text.endsWith(unit))
        return text;
    return text.left(text.size() - unit.size()).trimmed();
}

void FigureCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                               const QModelIndex& index) const {
    QStyleOptionViewItem item = option;
    initStyleOption(&item, index);
    const QString unit = index.data(kUnitRole).toString();
    const QString value = valueWithoutUnit(item.text, unit);
    item.text.clear(); // the style draws the cell; value and unit are placed here
    const QWidget* widget = option.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &item, painter, widget);

    const QRect cell = option.rect.adjusted(kPadding, 0, -kPadding, 0);
    const int unitSpace = m_unitWidth > 0 ? m_unitWidth + kPadding : 0;
    const QRect valueRect = cell.adjusted(0, 0, -unitSpace, 0);
    // QRect::right() is the last pixel inside, hence the + 1. In a cell 100 wide with a unit width
    // of 20 the value takes pixels 4 to 71 and the unit 76 to 95.
    const QRect unitRect(valueRect.right() + 1 + kPadding, cell.top(), m_unitWidth, cell.height());
    const bool selected = option.state & QStyle::State_Selected;
    const QPalette::ColorRole textRole = selected ? QPalette::HighlightedText : QPalette::Text;
    painter->save();
    painter->setFont(item.font);
    painter->setPen(item.palette.color(textRole));
    painter->drawText(valueRect, Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine,
                      item.fontMetrics.elidedText(value, Qt::ElideRight, valueRect.width()));
    // A unit names a value: an empty cell or one that does not apply shows none.
    if (!unit.isEmpty() && !value.isEmpty() && value != notApplicableText()) {
        // Unselected units are drawn in the paler placeholder colour; on a selected cell the pen
        // stays at the highlight's text colour to remain readable.
        if (!selected)
            painter->setPen(item.palette.color(QPalette::PlaceholderText));
        painter->drawText(unitRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, unit);
    }
    painter->restore();
}

QSize FigureCellDelegate::sizeHint(const QStyleOptionViewItem& option,
                                   const QModelIndex& index) const {
    QStyleOptionViewItem item = option;
    initStyleOption(&item, index);
    const QString value = valueWithoutUnit(item.text, index.data(kUnitRole).toString());
    // Three paddings stand for the left edge, the gap before the unit and the right edge: a value
    // of 40 and a unit of 20 need 72.
    const int width = item.fontMetrics.horizontalAdvance(value) + m_unitWidth + 3 * kPadding;
    return {width, item.fontMetrics.height() + 2 * kPadding};
}

} // namespace korvalo
