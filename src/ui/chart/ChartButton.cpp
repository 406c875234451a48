#include "ui/chart/ChartButton.h"

#include "ui/shell/ToolbarIcons.h"

#include <QResizeEvent>

#include <algorithm>

namespace korvalo {

ChartButton::ChartButton(const QString& caption, QWidget* parent) : QPushButton(caption, parent) {}

void ChartButton::setFace(const QString& iconKey, const QString& name) {
    setIcon(toolbarIcon(iconKey));
    setToolTip(name);
    setAccessibleName(name);
    fitIcon();
}

void ChartButton::resizeEvent(QResizeEvent* event) {
    QPushButton::resizeEvent(event);
    fitIcon();
}

void ChartButton::fitIcon() {
    // Room for the caption beside it: the picture takes under half the height, at least 8 px.
    const int side = std::max(8, height() * 4 / 9);
    if (iconSize() != QSize(side, side))
        setIconSize(QSize(side, side));
}

} // namespace korvalo
