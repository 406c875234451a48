#pragma once

#include "core/chart/PointTable.h"
#include "core/realtime/LiveBuffer.h"

#include <optional>

namespace korvalo {

// The live chart's fixed scale: every channel from -40 (bottom) to 120 (top).
inline constexpr double kLiveScaleBottom = -40.0;
inline constexpr double kLiveScaleTop = 120.0;
inline constexpr int kLiveViewCountAfterLoad = 128;
inline constexpr int kLiveZoomMin = 5;
inline constexpr int kLiveZoomMax = 16384;
inline constexpr int kLiveSliderMax = 20000;
// The cursor readout sits this far right of the line and flips left when 25 mm would not fit.
inline constexpr double kReadoutGap = 30.0;
inline constexpr double kReadoutFlipWidth = 1417.5;

struct LiveWindow {
    int start = 0; // LiveViewStart
    int end = 0;   // LiveViewEnd
};

// The chart window for N samples, w wide, slider position p (read as a percentage of N).
LiveWindow liveWindow(int samples, int viewCount, int sliderPosition);

// A zoom click (index 1 "+", 0 "-"); nothing when the click does nothing.
std::optional<int> liveZoom(int viewCount, int index);

// The sample under x (twips) of a canvas width W, w samples wide.
int liveCursorIndex(double x, double canvasWidth, int viewCount);
// Where the cursor line of sample k stands.
double liveCursorX(int k, double canvasWidth, int viewCount);
// Left edge of the readout labels for a line at x.
double liveReadoutLeft(double lineX, double canvasWidth);
// The tab-page rule: a pointer left of the canvas picks the first sample, right of it the last.
std::optional<int> liveTabPageCursor(double x, double canvasLeft, double canvasWidth,
                                     int viewCount);

// Points of the window: x(j) = j / (w - 1) * W, y(j, c) = H - (v + 40) / 160 * H + 3c, for the
// window's measured samples only (a window wider than the data gets fewer than w points).
void buildLivePointTable(chart::PointTable& table, const LiveBuffer& buffer,
                         const LiveWindow& window, int channels, double width, double height);

} // namespace korvalo
