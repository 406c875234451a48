#pragma once

#include <QRect>
#include <QRectF>
#include <QSizeF>

namespace korvalo::layout {

inline constexpr double kTwipsPerInch = 1440.0;

// How much a frame is larger than the layout made for it, per direction (never less than
// nothing): a frame no larger than the layout (or an empty one) gives the layout as designed.
QSizeF layoutGrowth(QSizeF frameTwips, QSizeF layoutTwips);

// The edges of its container a control keeps its distance to. A control anchored to both
// edges of a direction stretches by the container's growth in it; one anchored to the far
// edge only moves with it; one anchored to the near edge only stays where it was designed.
enum Anchor : unsigned {
    AnchorLeft = 1,
    AnchorTop = 2,
    AnchorRight = 4,
    AnchorBottom = 8,
    AnchorTopLeft = AnchorLeft | AnchorTop,
    AnchorTopRight = AnchorRight | AnchorTop,
    AnchorBottomLeft = AnchorLeft | AnchorBottom,
    AnchorBottomRight = AnchorRight | AnchorBottom,
    AnchorAll = AnchorLeft | AnchorTop | AnchorRight | AnchorBottom,
};

// A design rectangle (twips) placed in a container grown by `growth` twips.
QRectF anchoredRect(const QRectF& design, unsigned anchors, QSizeF growth);

// Maps the design's twips to a widget's pixels at a layout scale: every position and size is
// the twips times the scale at the widget's resolution (dots per inch), rounded to the nearest
// pixel; a rectangle's far edges are rounded like its near ones, so that controls that meet in
// the design meet on screen. At scale 1 and 96 dpi the design's twips (multiples of 15 in its
// sizes) give the plain twips-to-pixels conversion.
class TwipMapper {
public:
    constexpr TwipMapper() = default;
    constexpr TwipMapper(double dotsPerInch, double scale) : m_dpi(dotsPerInch), m_scale(scale) {}

    double scale() const { return m_scale; }
    double dotsPerInch() const { return m_dpi; }
    // Design twips that one pixel stands for.
    double twipsPerPixel() const { return kTwipsPerInch / (m_dpi * m_scale); }

    int px(double twips) const;
    QRect rect(double left, double top, double width, double height) const;
    // Pixels (exact, not rounded) back to design twips.
    double toTwips(double pixels) const { return pixels * twipsPerPixel(); }
    // A frame of pixels as design twips, for layoutGrowth.
    QSizeF toTwips(QSize pixels) const {
        return QSizeF(toTwips(pixels.width()), toTwips(pixels.height()));
    }
    // Font sizes follow the layout.
    double points(double designPoints) const { return designPoints * m_scale; }

    bool operator==(const TwipMapper&) const = default;

private:
    double m_dpi = 96.0;
    double m_scale = 1.0;
};

} // namespace korvalo::layout
