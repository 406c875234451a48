#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QSize>
#include <QTimer>

#include <functional>

class QWidget;

namespace korvalo {

// Lets a window laid out at its design size fill a larger frame: on every resize it works out
// how much the frame exceeds the design (in pixels, never less than nothing) and, when that
// changed, runs the window's relayout, which moves anchored controls and stretches the ones
// that take the free space. Relayouts are coalesced to at most one per display frame, so
// dragging a frame edge re-lays the window at the screen's pace and not at every resize event.
class LayoutScaler : public QObject {
    Q_OBJECT
public:
    using Relayout = std::function<void(QSize growth)>;
    // The size in pixels the window's layout needs as designed, asked at every frame change.
    using DesignSize = std::function<QSize()>;

    LayoutScaler(QWidget& window, QSize designPixels, Relayout relayout);
    LayoutScaler(QWidget& window, DesignSize design, Relayout relayout);

    // The growth the layout is placed at now.
    QSize growth() const { return m_growth; }
    // The growth the window's current frame asks for (placed at the next frame at the latest).
    QSize wantedGrowth() const;
    QSize designSize() const { return m_design(); }
    // Runs a relayout that is waiting for its frame now.
    void flush();
    int relayoutCount() const { return m_relayouts; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void frameChanged();
    void relayoutNow();

    QWidget& m_window;
    DesignSize m_design;
    Relayout m_relayout;
    QSize m_growth{0, 0};
    QTimer m_frameTimer;
    QElapsedTimer m_sinceLastRelayout;
    int m_relayouts = 0;
};

} // namespace korvalo
