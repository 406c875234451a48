#pragma once

#include <QRect>
#include <QSizeF>

namespace korvalo::layout {

inline constexpr double kTwipsPerInch = 1440.0;
// Scales grow in steps of this size, so that small changes of the frame leave the layout alone.
inline constexpr double kLayoutScaleStep = 0.05;

// The largest scale s >= 1, a whole number of steps, at which a layout of `layout` twips fits
// into `frame` twips in both directions. A frame no larger than the layout (or an empty one)
// gives 1, the layout as designed.
double layoutScale(QSizeF frameTwips, QSizeF layoutTwips);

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
    // A frame of pixels as design twips, for layoutScale.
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
