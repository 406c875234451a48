#pragma once

#include <QSize>
#include <Qt>

class QPushButton;
class QScrollBar;
class QWidget;

namespace korvalo {

// What the report and graph previews share: controls placed at design positions in twips, the
// print button, the page-position scroll bars and the window's opening size.
struct TwipRect {
    double left, top, width, height;
};

void placeAtTwips(QWidget& widget, const TwipRect& rect);

// The 16 x 15 icon button with the tooltip "Print".
QPushButton* previewPrintButton(QWidget* parent);

// A scroll bar over the ten page positions 1 .. 10, starting at 1.
QScrollBar* pagePositionBar(Qt::Orientation orientation, QWidget* parent, const char* name);

// Wide enough to show a portrait page's width beside the vertical bar, tall enough for the page
// below the viewport's top edge, as far as the screen allows.
QSize previewWindowSize(const QWidget& window, double viewportTopTwips, double scrollBarTwips,
                        double scrollBarInsetTwips);

} // namespace korvalo
