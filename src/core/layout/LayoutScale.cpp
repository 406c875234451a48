#include "core/layout/LayoutScale.h"

#include <QtGlobal>

#include <algorithm>
#include <cmath>

namespace korvalo::layout {

namespace {

// A ratio that is a whole number of steps but computed a hair below it still counts as that
// step (1.5 frames must give 1.5, not 1.45).
constexpr double kStepTolerance = 1e-9;

} // namespace

double layoutScale(QSizeF frameTwips, QSizeF layoutTwips) {
    if (!(layoutTwips.width() > 0) || !(layoutTwips.height() > 0))
        return 1.0;
    const double fit = std::min(frameTwips.width() / layoutTwips.width(),
                                frameTwips.height() / layoutTwips.height());
    if (!(fit > 1.0)) // also NaN
        return 1.0;
    const double steps = std::floor(fit / kLayoutScaleStep + kStepTolerance);
    // Divided, not multiplied, so that 29 steps are exactly the double nearest 1.45. Far beyond
    // any screen the scale stops growing.
    return std::clamp(steps / (1.0 / kLayoutScaleStep), 1.0, 100.0);
}

int TwipMapper::px(double twips) const {
    return qRound(twips * m_scale * m_dpi / kTwipsPerInch);
}

QRect TwipMapper::rect(double left, double top, double width, double height) const {
    // Edges are rounded, not sizes: controls that meet in the design meet at every scale.
    const int x = px(left);
    const int y = px(top);
    return QRect(x, y, px(left + width) - x, px(top + height) - y);
}

} // namespace korvalo::layout
