#pragma once

#include <Qt>

class QScrollBar;
class QWidget;

namespace korvalo {

// The previews' controls placed at design positions in twips, and their page-position bars.
struct TwipRect {
    double left, top, width, height;
};

void placeAtTwips(QWidget& widget, const TwipRect& rect);

// A scroll bar over the ten page positions 1 .. 10, starting at 1.
QScrollBar* pagePositionBar(Qt::Orientation orientation, QWidget* parent, const char* name);

} // namespace korvalo
