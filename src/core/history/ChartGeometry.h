#pragma once

namespace korvalo::history {

// Layout of the historical window in twips (1/1440 inch), origin top left, y down. Positions on
// the chart tab are relative to the tab control; those marked "in Pic1" to the plot.
struct TwipRect {
    double left;
    double top;
    double width;
    double height;
};

inline constexpr double kTwipsPerInch = 1440.0;

// Window
inline constexpr TwipRect kFactListRect{135, 225, 4875, 9105}; // lv1
inline constexpr TwipRect kTabRect{5130, 135, 10005, 9195};    // SSTab1
inline constexpr double kFactLabelColumnWidth = 2645;
inline constexpr double kFactValueColumnWidth = 5953;
inline constexpr double kSheetTimeColumnWidth = 2000; // MSFlG1 column 1
inline constexpr double kSheetRowHeight = 255;
inline constexpr double kSheetMargin = 60; // around MSFlG1 on its tab page
// The design's margin right of and below the tab control; with it, the size the window's layout
// needs at scale 1.
inline constexpr double kWindowMargin = 135;
inline constexpr double kWindowDesignWidth = kTabRect.left + kTabRect.width + kWindowMargin;
inline constexpr double kWindowDesignHeight = kTabRect.top + kTabRect.height + kWindowMargin;
// Labels, lists and the sheet use this font size at scale 1.
inline constexpr double kWindowFontPoints = 8;

// Chart tab
inline constexpr TwipRect kPlotRect{630, 765, 7695, 7650};        // Pic1
inline constexpr double kCursorLineLength = 7605;                 // Line2, in Pic1
inline constexpr TwipRect kCursorTimeRect{3000, 7440, 3255, 255}; // Label5, in Pic1

// Scale labels Label4: nine per slot evenly from the top to the bottom of the scale.
inline constexpr double kScaleLabelWidth = 585;
inline constexpr double kScaleLabelHeight = 255;
inline constexpr double kOuterScaleLeft[2] = {45, 8280}; // slots 0, 1
inline constexpr double kOuterScaleTop = 765;
inline constexpr double kInnerScaleLeft[2] = {0, 7065}; // slots 2, 3 (in Pic1)
inline constexpr double kInnerScaleTop = 0;
inline constexpr double kScaleSpan = 7365; // first to last label top
inline constexpr double scaleLabelTop(double firstTop, int position) {
    return firstTop + kScaleSpan * position / 8.0;
}

// Titles over the scales (Label3(0 .. 3)), legends (Line1, Label3(4 .. 7)), cursor values
// (Label3(8 .. 11)).
inline constexpr double kScaleTitleTop = 540;
inline constexpr double kScaleTitleLeft[4] = {135, 8325, 1125, 7335};
inline constexpr double kScaleTitleWidth = 975;
inline constexpr double kScaleTitleHeight = 240;
inline constexpr double kLegendLeft = 8865;
inline constexpr double kLegendRight = 9255;
inline constexpr double kLegendLineY[4] = {1170, 2055, 2940, 3825};
inline constexpr double kLegendTextTop[4] = {1260, 2145, 3030, 3915};
inline constexpr double kLegendValueTop[4] = {1530, 2415, 3300, 4185};
inline constexpr double kLegendTextWidth = 1095;
inline constexpr double kLegendTextHeight = 255;

// Times of the window's first and last sample (Label1, Label2), the slider, the buttons.
inline constexpr double kWindowTimeTop = 8460;
inline constexpr double kWindowTimeLeft[2] = {240, 7290};
inline constexpr double kWindowTimeWidth = 2055;
inline constexpr double kWindowTimeHeight = 255;
inline constexpr TwipRect kSliderRect{345, 8700, 8175, 375}; // Slider1
inline constexpr double kButtonLeft = 9120;
inline constexpr double kButtonSize = 390;
inline constexpr double kButtonTop[4] = {5820, 6520, 7220, 7920}; // cmd(0), cmd(1), Cmd2, Cmd6

} // namespace korvalo::history
