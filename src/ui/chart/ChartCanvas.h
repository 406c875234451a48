#pragma once

#include "core/chart/PointTable.h"
#include "core/history/LimitLines.h"

#include <QWidget>

#include <optional>

class QRubberBand;

namespace korvalo {

// The plot Pic1: paints the chart picture that the window prepared (grid and curves of the
// point table) in twips, and reports mouse presses by their x in twips. With focus it reports
// the chart's keys: Left/Right step the cursor a sample, Page Up/Down move the window by one
// window, Home/End go to the first/last window, "+" "=" and keypad + zoom in, "-" and keypad
// - zoom out. Where spans are asked for, dragging across it with Shift held marks a span of
// time (a band follows the mouse) and reports the span's two ends in twips instead of a press.
class ChartCanvas : public QWidget {
    Q_OBJECT
public:
    explicit ChartCanvas(QWidget* parent = nullptr);

    // The curves to draw, or nullptr for a cleared plot without grid.
    void setPicture(const chart::PointTable* points);
    bool hasPicture() const { return m_points != nullptr; }
    // A note centred in a cleared plot (none by default): what to do while there is nothing
    // to draw. The screen's alone, never part of a printout or a file.
    void setEmptyHint(const QString& hint);
    QString emptyHint() const { return m_emptyHint; }
    // Dashed limit lines drawn over the curves (none by default).
    void setLimitLines(std::vector<history::LimitLine> lines);
    const std::vector<history::LimitLine>& limitLines() const { return m_limits; }

    // Whether a Shift-drag marks a span (off by default: a Shift-press is a press).
    void setSpanDragging(bool on) { m_spanDragging = on; }

    // The canvas is laid out at this scale of its design size; its twips are the design's, so
    // a larger canvas has more pixels per twip and the same picture in twips.
    void setLayoutScale(double scale);
    double layoutScale() const { return m_layoutScale; }
    double twipsPerPixel() const;
    QSizeF sizeInTwips() const;

signals:
    void pressed(double xTwips);
    void cursorStepRequested(int samples); // -1 left, +1 right
    void windowStepRequested(int windows); // -1 Page Up, +1 Page Down
    void windowEndRequested(bool last);    // Home (first window), End (last)
    void zoomRequested(bool in);
    // A Shift-drag ended: its left and right end in twips (left < right).
    void spanDragged(double fromTwips, double toTwips);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    const chart::PointTable* m_points = nullptr;
    double m_layoutScale = 1.0;
    std::vector<history::LimitLine> m_limits;
    QString m_emptyHint;
    bool m_spanDragging = false;
    std::optional<double> m_dragStart; // pixels, while a Shift-drag runs
    QRubberBand* m_dragBand = nullptr;
};

} // namespace korvalo
