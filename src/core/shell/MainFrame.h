#pragma once

// Where the main window opens: the frame it was left in, or most of the screen the first time.

#include <QList>
#include <QRect>

#include <optional>

namespace korvalo {

// The main window's frame: its normal (not maximised) geometry and whether it is maximised.
struct MainFrame {
    QRect normal;
    bool maximized = false;
};

// The first start's share of the screen, in each direction.
inline constexpr double kFirstFrameShare = 0.9;
// A saved frame is used only when at least this much of it (in pixels, each way) lies on a
// screen; a frame left on a monitor that is gone opens as the first time.
inline constexpr int kFrameMinVisible = 100;

// kFirstFrameShare of the available area, centred in it.
QRect firstFrame(const QRect& available);

// The frame to open with: the saved one, no larger than the screen it lies on, when enough of
// it is on one of the screens; else the first frame on the primary screen (maximised stays as
// it was saved).
MainFrame openingFrame(const std::optional<MainFrame>& saved, const QList<QRect>& screens,
                       const QRect& primary);

} // namespace korvalo
