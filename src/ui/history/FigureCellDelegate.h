#pragma once

#include <QStyledItemDelegate>

namespace korvalo {

// A cell of the Analysis grid: its value right-aligned and its unit after it in a column of
// its own, so the figures line up on their last digit and each says what it counts in. The
// item's text stays the bare value (what is typed into a limit); its unit is kUnitRole.
class FigureCellDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr int kUnitRole = Qt::UserRole + 1;

    explicit FigureCellDelegate(QObject* parent = nullptr);

    // The width kept for the units: the widest unit of the grid, in the grid's font.
    void setUnitWidth(int pixels) { m_unitWidth = pixels; }
    int unitWidth() const { return m_unitWidth; }

    // The value without the unit some figure texts carry already ("10.00 %").
    static QString valueWithoutUnit(const QString& text, const QString& unit);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    int m_unitWidth = 0;
};

} // namespace korvalo
