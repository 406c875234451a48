#pragma once

#include "core/chart/ChartFrameGeometry.h"

namespace korvalo::history {

// Layout of the historical window in twips (1/1440 inch), origin top left, y down. Positions on
// the chart tab are relative to the tab control; those marked "in Pic1" to the plot.
using chart::kTwipsPerInch;
using chart::TwipRect;

// Window
inline constexpr TwipRect kFactListRect{135, 225, 4875, 9105}; // lv1
inline constexpr TwipRect kTabRect{5130, 135, 10005, 9195};    // SSTab1
inline constexpr double kFactLabelColumnWidth = 2645;
inline constexpr double kFactValueColumnWidth = 5953;
// In a grown frame the list may widen for its longest value, up to this part of the window.
inline constexpr double kFactListMostOfWindow = 0.35;
inline constexpr double kSheetTimeColumnWidth = 2000; // MSFlG1 column 1
inline constexpr double kSheetRowHeight = 255;
inline constexpr double kSheetMargin = 60; // around MSFlG1 on its tab page
// The design's margin right of and below the tab control; with it, the size the window's layout
// needs at scale 1.
inline constexpr double kWindowMargin = 135;
inline constexpr double kWindowDesignWidth = kTabRect.left + kTabRect.width + kWindowMargin;
inline constexpr double kWindowDesignHeight = kTabRect.top + kTabRect.height + kWindowMargin;

// The chart tab. Scale labels Label4: nine per slot evenly from the top to the bottom of the
// scale. Titles over the scales Label3(0 .. 3), legends Line1 and Label3(4 .. 7), cursor
// values Label3(8 .. 11).
inline constexpr chart::ChartFrameGeometry kChartFrame{
    .canvas = {630, 765, 7695, 7650},
    .cursorLineLength = 7605,
    .cursorTime = {3000, 7440, 3255, 255},
    .scaleLeft = {45, 8280, 0, 7065},
    .outerScaleTop = 765,
    .innerScaleTop = 0,
    .scaleSpan = 7365,
    .scaleLabelWidth = 585,
    .scaleLabelHeight = 255,
    .innerScaleExtraWidth = 45,
    .titleLeft = {135, 8325, 1125, 7335},
    .titleTop = 540,
    .titleWidth = 975,
    .titleHeight = 240,
    .titleSecondTop = -1,
    .legendLeft = 8865,
    .legendRight = 9255,
    .legendLineY = {1170, 2055, 2940, 3825},
    .legendLineTwips = 30,
    .legendLinePixels = 0,
    .legendTextTop = {1260, 2145, 3030, 3915},
    .legendValueTop = {1530, 2415, 3300, 4185},
    .legendTextWidth = 1095,
    .legendTextHeight = 255,
    .windowTimeLeft = {240, 7290},
    .windowTimeTop = 8460,
    .windowTimeWidth = 2055,
    .windowTimeHeight = 255,
    .slider = {345, 8700, 8175, 375},
    .buttonLeft = 9120,
    .buttonSize = 390,
    .zoomButtonTop = {5820, 6520},
};

// The display-limit and display-time buttons Cmd2 "S" and Cmd6 "D" below the zoom buttons.
inline constexpr double kLimitButtonTop = 7220;
inline constexpr double kTimeButtonTop = 7920;

} // namespace korvalo::history
