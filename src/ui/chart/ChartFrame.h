#pragma once

#include "core/chart/ChartFrameGeometry.h"
#include "core/history/ChartScale.h"
#include "core/layout/LayoutScale.h"
#include "ui/chart/ChartButton.h"

#include <QRect>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <Qt>

#include <array>
#include <utility>
#include <vector>

class QFrame;
class QLabel;
class QPushButton;
class QSlider;
class QWidget;

namespace korvalo {

class ChartCanvas;

// What the two charts do differently with the same controls.
struct ChartFrameStyle {
    const char* firstTimeName = "Label1"; // Label1 of the historical chart, Label1(0) live
    const char* lastTimeName = "Label2";
    // What the legend values Label3(8 .. 11) show, for screen readers ("%1" the channel).
    const char* legendValueRole = "Value at the cursor of %1";
};

// The controls around a chart canvas that the historical and the live chart share, made and
// placed from a geometry table on one surface: the canvas Pic1 with its cursor line Line2 and
// cursor time Label5, the scale labels Label4(0 .. 35), the titles, legend texts and legend
// values Label3(0 .. 11), the legend swatches Line1(0 .. 3), the window times, the slider
// Slider1 and the zoom buttons cmd(0) "-" and cmd(1) "+". The window keeps the behaviour.
class ChartFrame {
public:
    // The geometry's positions are measured from a point originTop twips above the surface's
    // top left (the historical chart's positions count from the tab control, whose page
    // starts below the tab row).
    ChartFrame(QWidget& surface, const chart::ChartFrameGeometry& geometry, double originTop,
               const ChartFrameStyle& style);

    const chart::ChartFrameGeometry& geometry() const { return m_geometry; }
    QWidget& surface() const { return m_surface; }

    // Places every control again for a surface `growth` pixels larger than its design;
    // originTopPixels is where the geometry's origin lies above the surface's top left. The
    // canvas takes the growth in both directions; the scales and titles stay at its edges, the
    // legend and the buttons at the surface's right edge, the window times and the slider at
    // its bottom.
    void relayout(QSize growth, int originTopPixels);
    QSize growth() const { return m_frameGrowth; }
    // A design rectangle of the surface (or, with inCanvas, of the canvas) anchored to the
    // given edges at the current growth, in pixels of the surface (or the canvas).
    QRect anchored(const chart::TwipRect& rect, unsigned anchors, bool inCanvas = false) const;

    // Device pixels of a twip length, and of a rectangle on the surface or in the canvas.
    int px(double twips) const;
    QRect surfaceRect(const chart::TwipRect& rect) const;
    QRect canvasRect(const chart::TwipRect& rect) const;

    // Shows the scales, titles, legend swatches, texts and values of slots 0 .. count - 1 and
    // hides the others.
    void showChannels(int count);
    // The channel label of a slot as its title over the scale and its legend text.
    void setChannelLabel(int slot, const QString& label);
    // The canvas's accessible description: the visible window (first and last time, the
    // channels) and the cursor readout (its time and `readout`, one text per channel).
    void describeChart(const QStringList& readout);

    // The text of scale label Label4(index). A text that the fit rule would cut widens its
    // label away from the plot by what it lacks (never over the plot, never off the surface).
    void setScaleText(int index, const QString& text);

    // Puts the cursor readout (the cursor time and, live, the value labels above it) with its
    // left edge at `left` pixels in the canvas, but never so far right that a text leaves the
    // canvas; when a text would cover a scale label in the canvas, the readout moves the least
    // distance that clears them all, up or towards the middle. Scale labels never move. The
    // texts must be set first.
    void placeCursorReadout(int left, const std::vector<QLabel*>& above = {});

    // A push button of the zoom buttons' size and column at `top` (the historical chart's
    // Cmd2 and Cmd6); its picture and name are given with ChartButton::setFace.
    ChartButton* addButton(const QString& name, const QString& text, double top);
    // A label with the frame's labels' conventions (clicks on the canvas pass through).
    static QLabel* makeLabel(QWidget* parent, const QString& name, Qt::Alignment alignment);

    ChartCanvas* canvas() const { return m_canvas; }
    QFrame* cursorLine() const { return m_cursorLine; }
    QLabel* cursorTime() const { return m_cursorTime; }
    const std::array<QLabel*, history::kScaleLabelCount>& scaleLabels() const {
        return m_scaleLabels;
    }
    // Label3(0 .. 3) titles, (4 .. 7) legend texts, (8 .. 11) legend values.
    const std::array<QLabel*, 12>& channelLabels() const { return m_channelLabels; }
    const std::array<QFrame*, 4>& legendLines() const { return m_legendLines; }
    QLabel* firstTime() const { return m_firstTime; }
    QLabel* lastTime() const { return m_lastTime; }
    QSlider* slider() const { return m_slider; }
    QPushButton* zoomButton(int index) const { return m_zoomButtons[index]; }

private:
    void build(const ChartFrameStyle& style);
    void place();
    void placeScaleLabel(int slot, int position);
    void placeButtons();
    std::vector<QRectF> canvasScaleTexts() const;
    void placeTitles();
    void spreadFixedTitles();
    int legendGrowth() const;
    int naturalWidth(const QLabel* label) const;

    QWidget& m_surface;
    chart::ChartFrameGeometry m_geometry;
    layout::TwipMapper m_mapper;
    QSize m_frameGrowth{0, 0}; // of the surface
    QSize m_growth{0, 0};      // what the canvas and the anchored controls take of it
    int m_originTopPixels;
    std::vector<std::pair<ChartButton*, double>> m_extraButtons; // addButton's, with their tops

    int m_shownChannels = kUsedChannels;
    QString m_legendValueRole;
    ChartCanvas* m_canvas = nullptr;
    QFrame* m_cursorLine = nullptr;
    QLabel* m_cursorTime = nullptr;
    std::array<QLabel*, history::kScaleLabelCount> m_scaleLabels{};
    std::array<QLabel*, 12> m_channelLabels{};
    std::array<QFrame*, 4> m_legendLines{};
    QLabel* m_firstTime = nullptr;
    QLabel* m_lastTime = nullptr;
    QSlider* m_slider = nullptr;
    std::array<QPushButton*, 2> m_zoomButtons{};
};

} // namespace korvalo
