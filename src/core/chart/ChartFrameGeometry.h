#pragma once

#include <array>

namespace korvalo::chart {

// Twips (1/1440 inch), origin top left, y down.
struct TwipRect {
    double left;
    double top;
    double width;
    double height;
};

inline constexpr double kTwipsPerInch = 1440.0;

// Where the controls around a chart canvas stand. The historical and the live chart share the
// controls (canvas, cursor, scales, titles, legend, window times, slider, zoom buttons) and
// differ only in these numbers. Positions are in twips from the top left of the surface the
// frame is placed on (the tab control for the historical chart, the tab page for the live
// one); those named "in the canvas" from the canvas's top left.
struct ChartFrameGeometry {
    TwipRect canvas;         // Pic1
    double cursorLineLength; // Line2, in the canvas
    TwipRect cursorTime;     // Label5, in the canvas

    // Scale labels Label4(9 * slot + position), nine per slot evenly from the first top over
    // scaleSpan: slots 0 and 1 beside the canvas, slots 2 and 3 in it.
    std::array<double, 4> scaleLeft;
    double outerScaleTop;
    double innerScaleTop; // in the canvas
    double scaleSpan;     // first to last label top
    double scaleLabelWidth;
    double scaleLabelHeight;
    double innerScaleExtraWidth; // added to the width of the labels in the canvas

    // Titles over the scales, Label3(0 .. 3). A title width of 0 lets each title reach to the
    // next shown title of its line (or the surface's edge). When a title would still be cut
    // there, slots 2 and 3 take a second title line at titleSecondTop (when it is >= 0).
    std::array<double, 4> titleLeft;
    double titleTop;
    double titleWidth;
    double titleHeight;
    double titleSecondTop;

    // Legend: swatches Line1(i), texts Label3(i + 4), values Label3(i + 8).
    double legendLeft;
    double legendRight;
    std::array<double, 4> legendLineY; // centre of the swatch
    double legendLineTwips;            // swatch thickness; used when legendLinePixels is 0
    int legendLinePixels;
    std::array<double, 4> legendTextTop;
    std::array<double, 4> legendValueTop;
    double legendTextWidth;
    double legendTextHeight;

    // Times of the window's first and last sample (Label1, Label2).
    std::array<double, 2> windowTimeLeft;
    double windowTimeTop;
    double windowTimeWidth;
    double windowTimeHeight;

    TwipRect slider;                     // Slider1
    double buttonLeft;                   // cmd(0) "-", cmd(1) "+"
    double buttonSize;                   // square
    std::array<double, 2> zoomButtonTop; // cmd(0), cmd(1)

    constexpr double scaleLabelTop(double firstTop, int position) const {
        return firstTop + scaleSpan * position / 8.0;
    }
};

} // namespace korvalo::chart
