/*
 * Converts design positions in twips to widget geometry and creates the previews' ten-position
 * scroll bars.
 */
#include "ui/print/PreviewLayout.h"

#include "ui/print/PageCanvas.h"

#include <QScrollBar>

namespace korvalo {

void placeAtTwips(QWidget& widget, const TwipRect& r) {
    widget.setGeometry(twipsToPixelsX(widget, r.left), twipsToPixelsY(widget, r.top),
                       twipsToPixelsX(widget, r.width), twipsToPixelsY(widget, r.height));
}

QScrollBar* pagePositionBar(Qt::Orientation orientation, QWidget* parent, const char* name) {
    auto* bar = new QScrollBar(orientation, parent);
    bar->setObjectName(QString::fromLatin1(name));
    bar->setRange(1, 10);
    // Equal to QScrollBar's default single step, so Page Down and an arrow both move one position.
    bar->setPageStep(1);
    bar->setValue(1);
    return bar;
}

} // namespace korvalo
