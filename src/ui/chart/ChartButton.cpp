#include "ui/chart/ChartButton.h"

#include "ui/shell/ToolbarIcons.h"

#include <QResizeEvent>
#include <QStyleOptionButton>
#include <QStylePainter>

#include <algorithm>

namespace korvalo {

namespace {

// The styles put this much room between a push button's picture and its caption.
constexpr int kIconSpacing = 4;
// A picture smaller than this says nothing; the caption is left alone then.
constexpr int kLeastIconSide = 8;

} // namespace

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
    const int side = std::max(kLeastIconSide, height() * 4 / 9);
    if (iconSize() != QSize(side, side))
        setIconSize(QSize(side, side));
}

QRect ChartButton::faceRoom(const QStyleOptionButton& option) const {
    // The style's margin stays clear around the face, as in a button of its natural size.
    const int margin = style()->pixelMetric(QStyle::PM_ButtonMargin, &option, this);
    return style()
        ->subElementRect(QStyle::SE_PushButtonContents, &option, this)
        .adjusted(margin / 2, 0, -(margin - margin / 2), 0);
}

int ChartButton::captionWidth(const QStyleOptionButton& option) const {
    return option.text.isEmpty()
               ? 0
               : option.fontMetrics.boundingRect(rect(), Qt::TextShowMnemonic, option.text).width();
}

int ChartButton::fittedIconSide(const QStyleOptionButton& option) const {
    if (option.icon.isNull())
        return 0;
    const QRect room = faceRoom(option);
    const int caption = option.text.isEmpty() ? 0 : captionWidth(option) + kIconSpacing;
    const int side = std::min({option.iconSize.width(), room.width() - caption, room.height()});
    return side >= kLeastIconSide ? side : 0;
}

int ChartButton::faceWidth() const {
    QStyleOptionButton option;
    initStyleOption(&option);
    const int frame = width() - faceRoom(option).width();
    const int picture = option.icon.isNull() ? 0 : option.iconSize.width() + kIconSpacing;
    return frame + picture + captionWidth(option);
}

int ChartButton::drawnIconSide() const {
    QStyleOptionButton option;
    initStyleOption(&option);
    return fittedIconSide(option);
}

void ChartButton::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    const int side = fittedIconSide(option);
    if (side == 0)
        option.icon = QIcon();
    else
        option.iconSize = QSize(side, side);
    painter.drawControl(QStyle::CE_PushButton, option);
}

} // namespace korvalo
