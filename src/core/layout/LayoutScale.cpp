/*
 * Works out how far a container outgrows its design, moves or stretches design rectangles by that
 * growth, and turns twips into pixels. The result of layoutGrowth is the growth that anchoredRect
 * takes, both in twips; rounding happens only in TwipMapper.
 */
#include "core/layout/LayoutScale.h"

#include <QtGlobal>

namespace korvalo::layout {

QSizeF layoutGrowth(QSizeF frameTwips, QSizeF layoutTwips) {
    auto grown = [](double frame, double layout) {
        const double extra = frame - layout;
        return extra > 0 ? extra : 0.0; // also NaN
    };
    return QSizeF(grown(frameTwips.width(), layoutTwips.width()),
                  grown(frameTwips.height(), layoutTwips.height()));
}

QRectF anchoredRect(const QRectF& design, unsigned anchors, QSizeF growth) {
    QRectF placed = design;
    // Each direction is handled alone. With 300 extra twips, start 150 and length 600 become
    // length 900 when both edges are anchored, or start 450 with the far edge only.
    auto along = [](double& start, double& length, bool nearEdge, bool farEdge, double extra) {
        if (nearEdge && farEdge)
            length += extra;
        else if (farEdge)
            start += extra;
    };
    double left = placed.left(), width = placed.width();
    double top = placed.top(), height = placed.height();
    along(left, width, anchors & AnchorLeft, anchors & AnchorRight, growth.width());
    along(top, height, anchors & AnchorTop, anchors & AnchorBottom, growth.height());
    return QRectF(left, top, width, height);
}

int TwipMapper::px(double twips) const {
    return qRound(twips * m_scale * m_dpi / kTwipsPerInch);
}

QRect TwipMapper::rect(double left, double top, double width, double height) const {
    // Edges are rounded, not sizes: controls that meet in the design meet at every scale.
    const int x = px(left);
    const int y = px(top);
    // At 96 dpi and scale 1, left 20 and width 20 give pixels 1 to 3, so the width is 2 although
    // px(20) is 1.
    return QRect(x, y, px(left + width) - x, px(top + height) - y);
}

} // namespace korvalo::layout
