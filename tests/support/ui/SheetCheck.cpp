/*
 * Measures a table view as it stands and gives one readable line for each fault found. The check
 * goes through the header column by column, then through the cells of the first rows, and finally
 * compares the summed column widths with the viewport. Sizes come from the view and its current
 * fonts, so the view needs its model and its final layout before the call.
 */
#include "support/ui/SheetCheck.h"

#include "ui/sheet/SheetHeader.h"

#include <QScrollBar>
#include <QStyle>
#include <QTableView>

namespace korvalo::test {

namespace {
// Breaking a title into lines loses the space at the break: "Channel 1" set as "Channel" and "1"
// joins to "Channel1". Titles are therefore compared with their spaces removed on both sides.
QString squeezed(QString text) {
    return text.remove(QLatin1Char(' '));
}
} // namespace

QStringList sheetFaults(const QTableView& view, int firstChannelColumn) {
    QStringList faults;
    const auto* header = qobject_cast<const sheet::SheetHeader*>(view.horizontalHeader());
    // Without a SheetHeader there are no title lines to ask for, so this one fault ends the check.
    if (!header)
        return {QStringLiteral("%1: no sheet header").arg(view.objectName())};
    const QAbstractItemModel* model = view.model();
    const QFontMetrics titleMetrics(header->font());
    // Taken off on both sides of a section: with a margin of 4, a column of 100 px leaves 92 px
    // for a title line.
    const int margin = header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    int widths = 0;
    for (int column = 0; column < model->columnCount(); ++column) {
        widths += view.columnWidth(column);
        const QString title = model->headerData(column, Qt::Horizontal).toString();
        const sheet::HeaderLines lines = header->linesOf(column);
        const QString where =
            QStringLiteral("%1 column %2 \"%3\"").arg(view.objectName()).arg(column).arg(title);
        if (lines.lines.size() > sheet::SheetHeader::kMaxLines)
            faults << where + QStringLiteral(": more than two lines");
        if (header->height() < int(lines.lines.size()) * titleMetrics.height())
            faults << where + QStringLiteral(": header lower than its lines");
        for (const QString& line : lines.lines)
            if (titleMetrics.horizontalAdvance(line) > header->sectionSize(column) - 2 * margin)
                faults << where + QStringLiteral(": line \"%1\" wider than its column").arg(line);
        // A cut title cannot match the full one, so it is judged by its ellipsis and tooltip; an
        // uncut one must hold the whole title.
        if (lines.elided) {
            if (!lines.lines.last().endsWith(QChar(0x2026)))
                faults << where + QStringLiteral(": cut without \u2026");
            if (header->toolTipOf(column) != title)
                faults << where + QStringLiteral(": cut without its tooltip");
        } else if (squeezed(lines.lines.join(QString())) != squeezed(title)) {
            faults << where + QStringLiteral(": shown as \"%1\"").arg(lines.lines.join('|'));
        }
    }
    const QFontMetrics cellMetrics(view.font());
    // Follows the text margin Qt's styles leave in an item, the focus frame margin plus one pixel
    // on each side: a frame margin of 2 gives 2 * (2 + 1) = 6 px.
    const int cellMargin =
        2 * (view.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &view) + 1);
    // Samples at most the first five rows; a fault further down is not reported.
    for (int row = 0; row < std::min(model->rowCount(), 5); ++row) {
        if (view.rowHeight(row) < cellMetrics.height())
            faults << QStringLiteral("%1 row %2: %3 px, its font %4 px")
                          .arg(view.objectName())
                          .arg(row)
                          .arg(view.rowHeight(row))
                          .arg(cellMetrics.height());
        for (int column = 0; column < model->columnCount(); ++column) {
            const QModelIndex cell = model->index(row, column);
            const QString text = cell.data().toString();
            bool number = false;
            // Only the success flag matters. Blank cells and words do not parse as a number and so
            // need no right alignment.
            text.trimmed().toDouble(&number);
            const auto alignment = cell.data(Qt::TextAlignmentRole).value<Qt::Alignment>();
            if (number && column >= firstChannelColumn && !(alignment & Qt::AlignRight))
                faults << QStringLiteral("%1 cell %2,%3 \"%4\" not right-aligned")
                              .arg(view.objectName())
                              .arg(row)
                              .arg(column)
                              .arg(text);
            if (cellMetrics.horizontalAdvance(text) > view.columnWidth(column) - cellMargin)
                faults << QStringLiteral("%1 cell %2,%3 \"%4\" wider than its column")
                              .arg(view.objectName())
                              .arg(row)
                              .arg(column)
                              .arg(text);
        }
    }
    // Only a sheet with channel columns has to fill its view, and a visible scroll bar means the
    // columns already exceed it. One pixel is tolerated: in a view of 600 px, columns of 599 px
    // pass and 598 px are a fault.
    const bool channels = model->columnCount() > firstChannelColumn;
    if (channels && !view.horizontalScrollBar()->isVisible() &&
        widths < view.viewport()->width() - 1)
        faults << QStringLiteral("%1: columns %2 px in a view %3 px wide")
                      .arg(view.objectName())
                      .arg(widths)
                      .arg(view.viewport()->width());
    return faults;
}

} // namespace korvalo::test
