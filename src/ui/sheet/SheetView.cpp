/*
 * Keeps a table's columns fitted to the width of its viewport. The setters, model signals, font or
 * style changes and viewport width changes all lead to fitToWidth, which sets the row height and
 * has shareWidth work out and apply the column widths. Applying them can itself change the
 * viewport, so m_fitting blocks nested fits and m_fittedWidth records the width last dealt with.
 */
#include "ui/sheet/SheetView.h"

#include "core/layout/SheetColumns.h"
#include "ui/sheet/SheetHeader.h"

#include <QEvent>
#include <QHeaderView>

namespace korvalo::sheet {

namespace {
// The widest value a channel column shows: four digits, a sign and two decimals.
const char* const kWidestValue = "-0000.00";
} // namespace

SheetView::SheetView(QWidget* parent) : QTableView(parent) {
    // Installed before anything else is set on horizontalHeader(), since the resize mode belongs
    // to the header object; sheetHeader() also relies on this type for its static_cast.
    setHorizontalHeader(new SheetHeader(this));
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    setWordWrap(false);
    verticalHeader()->setDefaultSectionSize(rowHeightForFont());
}

SheetHeader* SheetView::sheetHeader() const {
    return static_cast<SheetHeader*>(horizontalHeader());
}

void SheetView::setContentColumn(int column, const QString& sample, int floorPixels) {
    // A second call for the same column replaces its entry. The column need not exist yet:
    // shareWidth skips entries beyond the model's column count.
    m_contentColumns[column] = {sample, floorPixels};
    fitToWidth();
}

void SheetView::setTrailingColumnWidth(int pixels) {
    m_trailingWidth = pixels;
    fitToWidth();
}

void SheetView::setRowFloor(int pixels) {
    m_rowFloor = pixels;
    fitToWidth();
}

void SheetView::setModel(QAbstractItemModel* newModel) {
    // Has to run before the base call, after which model() is already the new one.
    if (model())
        disconnect(model(), nullptr, this, nullptr);
    QTableView::setModel(newModel);
    if (!newModel)
        return;
    connect(newModel, &QAbstractItemModel::modelReset, this, &SheetView::fitToWidth);
    connect(newModel, &QAbstractItemModel::columnsInserted, this, &SheetView::fitToWidth);
    connect(newModel, &QAbstractItemModel::columnsRemoved, this, &SheetView::fitToWidth);
    connect(newModel, &QAbstractItemModel::headerDataChanged, this, &SheetView::fitToWidth);
    fitToWidth();
}

int SheetView::cellPadding() const {
    // The item view's own text margins on both sides, and a little air.
    const int margin = style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1;
    // A style margin of 2 becomes 3 with the extra pixel, giving 2 * 3 + 6 = 12 pixels of padding.
    return 2 * margin + 6;
}

int SheetView::textWidth(const QString& text) const {
    return fontMetrics().horizontalAdvance(text) + cellPadding();
}

int SheetView::valueColumnMinimum() const {
    return textWidth(QString::fromLatin1(kWidestValue));
}

int SheetView::rowHeightForFont() const {
    // With a font height of 15, a row is 19 high, or 24 if the row floor is 24.
    return std::max(m_rowFloor, fontMetrics().height() + 4);
}

void SheetView::fitToWidth() {
    // Setting sizes below can come back through updateGeometries; without this guard the fit would
    // start again inside itself.
    if (m_fitting)
        return;
    m_fitting = true;
    const int rowHeight = rowHeightForFont();
    if (verticalHeader()->defaultSectionSize() != rowHeight)
        verticalHeader()->setDefaultSectionSize(rowHeight);
    // A scroll bar that comes or goes while the columns are set changes the width to share:
    // share it again, a few times at most.
    for (int pass = 0; pass < 3; ++pass) {
        // If the viewport is 600 wide and a scroll bar then leaves 583, the next pass shares 583.
        // The loop ends once a pass leaves the width unchanged, and the limit of three stops a
        // scroll bar that keeps toggling from looping forever.
        const int width = viewport()->width();
        shareWidth(width);
        QTableView::updateGeometries();
        if (viewport()->width() == width)
            break;
    }
    m_fittedWidth = viewport()->width();
    m_fitting = false;
}

void SheetView::shareWidth(int available) {
    const int columns = model() ? model()->columnCount() : 0;
    if (columns <= 0)
        return;
    // An entry left at 0 is a column with no width of its own here.
    std::vector<int> fixed(static_cast<size_t>(columns), 0);
    for (const auto& [column, content] : m_contentColumns) {
        if (column >= columns)
            continue;
        const QString title = model()->headerData(column, Qt::Horizontal).toString();
        // The largest need wins: a floor of 60, a sample of 72 and a title of 65 give 72.
        fixed[static_cast<size_t>(column)] =
            std::max({content.floor, textWidth(content.sample), textWidth(title)});
    }
    // A content entry for the last column takes precedence over the trailing width.
    if (m_trailingWidth > 0 && !m_contentColumns.count(columns - 1))
        fixed.back() = m_trailingWidth;
    const std::vector<int> widths = layout::shareColumns(available, fixed, valueColumnMinimum());
    for (int column = 0; column < columns; ++column)
        if (columnWidth(column) != widths[static_cast<size_t>(column)])
            setColumnWidth(column, widths[static_cast<size_t>(column)]);
}

void SheetView::changeEvent(QEvent* event) {
    QTableView::changeEvent(event);
    // Both events can alter text widths, padding and row height, so the earlier fit no longer
    // holds.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        fitToWidth();
}

void SheetView::updateGeometries() {
    // The base call goes first so that the width compared below is the viewport's new one.
    QTableView::updateGeometries();
    // Every change of the viewport's width passes here, whether a resize, a scroll bar or a
    // taller header made it.
    if (!m_fitting && viewport()->width() != m_fittedWidth)
        fitToWidth();
}

} // namespace korvalo::sheet
