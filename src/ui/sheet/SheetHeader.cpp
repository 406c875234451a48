/*
 * Draws column titles on one or more lines and sizes the header to suit. Painting, the height
 * calculation and the tooltip all go through linesOf, so they agree on where a title breaks and
 * whether it is cut. Nothing is cached: the lines are worked out afresh from the model's title,
 * the font and the current section width. A section resize therefore only has to call
 * updateGeometry for the height to be asked for again.
 */
#include "ui/sheet/SheetHeader.h"

#include <QHelpEvent>
#include <QPainter>
#include <QStyleOptionHeader>
#include <QToolTip>

namespace korvalo::sheet {

SheetHeader::SheetHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {
    setDefaultAlignment(Qt::AlignCenter);
    setHighlightSections(false);
    // A column narrower than its title wraps it: the header grows or shrinks to match.
    connect(this, &QHeaderView::sectionResized, this, [this] { updateGeometry(); });
}

QString SheetHeader::titleOf(int logicalIndex) const {
    if (!model())
        return {};
    return model()->headerData(logicalIndex, orientation(), Qt::DisplayRole).toString();
}

// The style's margin comes off both sides, so a section of 80 with a margin of 4 leaves 72 for
// text. The floor of 1 keeps the result positive for very narrow sections.
int SheetHeader::textWidth(int sectionWidth) const {
    const int margin = style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, this);
    return std::max(1, sectionWidth - 2 * margin);
}

HeaderLines SheetHeader::linesOf(int logicalIndex) const {
    return headerLines(titleOf(logicalIndex), font(), textWidth(sectionSize(logicalIndex)),
                       kMaxLines);
}

QString SheetHeader::toolTipOf(int logicalIndex) const {
    // logicalIndexAt gives -1 where there is no section, and that ends here as an empty tip.
    if (logicalIndex < 0 || logicalIndex >= count())
        return {};
    return linesOf(logicalIndex).elided ? titleOf(logicalIndex) : QString();
}

int SheetHeader::linesNeeded() const {
    // Starting at 1 keeps a one-line header when there are no visible sections. Hidden ones are
    // skipped because their size is 0, at which a title would wrap and make the header taller for
    // nothing.
    int lines = 1;
    for (int section = 0; section < count(); ++section)
        if (!isSectionHidden(section))
            lines = std::max<int>(lines, linesOf(section).lines.size());
    return lines;
}

QSize SheetHeader::sizeHint() const {
    // One line is the style's own header; each further line adds the font's line spacing.
    QSize hint = QHeaderView::sizeHint();
    hint.setHeight(hint.height() + (linesNeeded() - 1) * QFontMetrics(font()).lineSpacing());
    return hint;
}

void SheetHeader::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const {
    if (!rect.isValid())
        return;
    QStyleOptionHeader option;
    initStyleOption(&option);
    initStyleOptionForIndex(&option, logicalIndex);
    option.rect = rect;
    option.text.clear(); // the style draws the section; its title is laid out here
    painter->save();
    style()->drawControl(QStyle::CE_Header, &option, painter, this);
    painter->restore();

    const HeaderLines title = linesOf(logicalIndex);
    const QFontMetrics metrics(font());
    const int margin = style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, this);
    const QRect inner = rect.adjusted(margin, 0, -margin, 0);
    const int block = title.lines.size() * metrics.lineSpacing();
    // Centres the block of lines: an inner height of 40 with two lines of 16 starts 4 below the
    // top.
    int top = inner.top() + (inner.height() - block) / 2;
    painter->save();
    painter->setFont(font());
    painter->setPen(option.palette.color(QPalette::ButtonText));
    // Keeps the title from being drawn over neighbouring sections when the lines do not fit the
    // rectangle.
    painter->setClipRect(rect);
    for (const QString& line : title.lines) {
        painter->drawText(QRect(inner.left(), top, inner.width(), metrics.lineSpacing()),
                          Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextSingleLine, line);
        top += metrics.lineSpacing();
    }
    painter->restore();
}

bool SheetHeader::viewportEvent(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const QString tip = toolTipOf(logicalIndexAt(help->pos()));
        if (tip.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), tip, this);
        // Returning true ends the event here, so the base class does not go on to handle the
        // tooltip itself.
        return true;
    }
    return QHeaderView::viewportEvent(event);
}

} // namespace korvalo::sheet
