#pragma once

#include "core/layout/LayoutScale.h"

#include <QElapsedTimer>
#include <QObject>
#include <QSizeF>
#include <QTimer>

#include <functional>

class QWidget;

namespace korvalo {

// Lets a window laid out in twips grow with its frame: on every resize it works out the layout
// scale for the window's design size and, when the scale changed, runs the window's relayout
// with the new mapper. Relayouts are coalesced to at most one per display frame, so dragging a
// frame edge re-lays the window at the screen's pace and not at every resize event.
class LayoutScaler : public QObject {
    Q_OBJECT
public:
    using Relayout = std::function<void(const layout::TwipMapper&)>;
    // The size in twips the window's layout needs at scale 1, asked at every frame change.
    using DesignSize = std::function<QSizeF()>;

    LayoutScaler(QWidget& window, QSizeF designTwips, Relayout relayout);
    LayoutScaler(QWidget& window, DesignSize design, Relayout relayout);

    // The mapper of the layout as it is placed now.
    const layout::TwipMapper& mapper() const { return m_mapper; }
    double scale() const { return m_mapper.scale(); }
    // The scale the window's current frame asks for (placed at the next frame at the latest).
    double wantedScale() const;
    QSizeF designSize() const { return m_design(); }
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
    layout::TwipMapper m_mapper;
    QTimer m_frameTimer;
    QElapsedTimer m_sinceLastRelayout;
    int m_relayouts = 0;
};

} // namespace korvalo
