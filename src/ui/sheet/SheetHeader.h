#pragma once

#include "ui/sheet/HeaderLines.h"

#include <QHeaderView>

namespace korvalo::sheet {

// A sheet's column header: a title that does not fit its column on one line takes a second
// one, and only a title too long for two lines ends in "…", with the full title as its tooltip.
// The header is as tall as its tallest title needs.
class SheetHeader : public QHeaderView {
    Q_OBJECT
public:
    static constexpr int kMaxLines = 2;

    explicit SheetHeader(QWidget* parent = nullptr);

    // The title of a column as it is drawn at the column's current width.
    HeaderLines linesOf(int logicalIndex) const;
    // The full title when the drawn one is cut, else empty.
    QString toolTipOf(int logicalIndex) const;

    QSize sizeHint() const override;

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
    bool viewportEvent(QEvent* event) override;

private:
    QString titleOf(int logicalIndex) const;
    int textWidth(int sectionWidth) const;
    int linesNeeded() const;
};

} // namespace korvalo::sheet
