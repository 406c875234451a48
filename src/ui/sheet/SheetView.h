#pragma once

#include <QTableView>

#include <map>

namespace korvalo::sheet {

class SheetHeader;

// A data sheet: its leading columns (number, time) as wide as their texts, a fixed column at
// the end if it has one, and the channel columns sharing the rest of the width; titles wrap
// (SheetHeader), rows are as tall as the font's line.
class SheetView : public QTableView {
    Q_OBJECT
public:
    explicit SheetView(QWidget* parent = nullptr);

    // Column `column` is as wide as `sample` (the longest text it holds) or its one-line title,
    // and never narrower than floorPixels.
    void setContentColumn(int column, const QString& sample, int floorPixels = 0);
    // The last column keeps this width (0: it shares like a channel column).
    void setTrailingColumnWidth(int pixels);
    // Rows are never lower than this (the designed row height).
    void setRowFloor(int pixels);

    SheetHeader* sheetHeader() const;
    // The narrowest a channel column gets: its widest value whole.
    int valueColumnMinimum() const;
    int rowHeightForFont() const;

    void setModel(QAbstractItemModel* model) override;
    // Sizes the columns and rows again (after the font, the model or the width changed).
    void fitToWidth();

protected:
    void changeEvent(QEvent* event) override;
    void updateGeometries() override;

private:
    void shareWidth(int available);
    int cellPadding() const;
    int textWidth(const QString& text) const;

    struct ContentColumn {
        QString sample;
        int floor = 0;
    };
    std::map<int, ContentColumn> m_contentColumns;
    int m_trailingWidth = 0;
    int m_rowFloor = 0;
    bool m_fitting = false;
    int m_fittedWidth = -1;
};

} // namespace korvalo::sheet
