#pragma once

#include "core/history/ChartScale.h"

#include <QWidget>

namespace korvalo {

// The plot Pic1: paints the chart picture that the window prepared (grid and curves of the
// point table) in twips, and reports mouse presses by their x in twips.
class HistoryChartCanvas : public QWidget {
    Q_OBJECT
public:
    explicit HistoryChartCanvas(QWidget* parent = nullptr);

    // The curves to draw, or nullptr for a cleared plot without grid.
    void setPicture(const history::PointTable* points);
    bool hasPicture() const { return m_points != nullptr; }

    // Design twips per pixel: the plot is laid out at this scale of its design size, and its
    // twips grow with it.
    void setLayoutScale(double scale);
    double layoutScale() const { return m_layoutScale; }
    double twipsPerPixel() const;
    QSizeF sizeInTwips() const;

signals:
    void pressed(double xTwips);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    const history::PointTable* m_points = nullptr;
    double m_layoutScale = 1.0;
};

} // namespace korvalo
