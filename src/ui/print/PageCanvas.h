#pragma once

#include "render/print/PrintCanvas.h"

#include <QWidget>

#include <functional>

namespace korvalo {

// A page canvas of the previews: a sheet in the window background colour whose picture is
// drawn whenever it is shown or exposed, by the same routine that draws the printed page.
class PageCanvas : public QWidget {
    Q_OBJECT
public:
    using Drawer = std::function<void(QPainter&, const print::CanvasMetrics&)>;

    explicit PageCanvas(QWidget* parent = nullptr);

    void setDrawer(Drawer drawer);
    // Size in twips, converted at the canvas's own resolution.
    void setSizeTwips(double widthTwips, double heightTwips);
    double widthTwips() const { return m_widthTwips; }
    double heightTwips() const { return m_heightTwips; }
    print::CanvasMetrics metrics() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Drawer m_drawer;
    double m_widthTwips = 0;
    double m_heightTwips = 0;
};

// Twips to this widget's logical pixels and back.
int twipsToPixelsX(const QWidget& widget, double twips);
int twipsToPixelsY(const QWidget& widget, double twips);

} // namespace korvalo
