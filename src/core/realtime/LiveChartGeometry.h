#pragma once

#include "core/chart/ChartFrameGeometry.h"

#include <array>

namespace korvalo {

// Layout of the real-time window's "Data Graph" tab in twips, measured on the tab page; those
// marked "in Pic1" from the canvas's top left. The controls it shares with the historical
// chart are in kLiveChartFrame.
inline constexpr chart::ChartFrameGeometry kLiveChartFrame{
    .canvas = {630, 765, 7695, 7620},
    .cursorLineLength = 7620,
    .cursorTime = {30, 7395, 3255, 255},
    .scaleLeft = {45, 8280, 0, 7065},
    .outerScaleTop = 765,
    .innerScaleTop = 0,
    .scaleSpan = 7365,
    .scaleLabelWidth = 585,
    .scaleLabelHeight = 255,
    .innerScaleExtraWidth = 0,
    .titleLeft = {135, 8325, 1125, 7335},
    .titleTop = 540,
    .titleWidth = 0,
    .titleHeight = 240,
    .titleSecondTop = 300,
    .legendLeft = 8865,
    .legendRight = 9255,
    .legendLineY = {1380, 2265, 3150, 4035},
    .legendLineTwips = 0,
    .legendLinePixels = 3,
    .legendTextTop = {1470, 2355, 3240, 4125},
    .legendValueTop = {1740, 2625, 3510, 4395},
    .legendTextWidth = 2400,
    .legendTextHeight = 255,
    .windowTimeLeft = {240, 7290},
    .windowTimeTop = 8460,
    .windowTimeWidth = 2300,
    .windowTimeHeight = 255,
    .slider = {345, 8700, 8175, 375},
    .buttonLeft = 9120,
    .buttonSize = 390,
    .zoomButtonTop = {6495, 7200},
};

// The fixed scale texts of every channel, top to bottom.
inline constexpr std::array<const char*, 9> kLiveScaleTexts{"120.00", "100", "80",  "60", "40",
                                                            "20",     "0",   "-20", "-40"};

// The cursor readout's value labels Label7(i) (in Pic1) beside the time Label5.
inline constexpr std::array<double, 4> kLiveReadoutTop{7185, 6990, 6780, 6570};
inline constexpr double kLiveReadoutWidth = 3255;

// The caption Label9 "Real-time" over the legend.
inline constexpr chart::TwipRect kLiveCaptionRect{8850, 990, 1100, 255};

// The tab page, and the columns of the live sheets.
inline constexpr double kLivePageWidth = 11400;
inline constexpr double kLivePageHeight = 9200;
inline constexpr double kLiveTimeColumnWidth = 2000;
inline constexpr double kLiveWarnColumnWidth = 4000;

} // namespace korvalo
