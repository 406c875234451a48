/*
 * Does the arithmetic of the live chart: which samples the window covers, how wide it is after a
 * zoom click, where the cursor and its readout stand, and which points the curves run through.
 * liveWindow gives the inclusive range that buildLivePointTable turns into canvas coordinates. The
 * cursor functions work with positions inside the window, counted from 0, and not with buffer
 * indexes.
 */
#include "core/realtime/LiveChart.h"

#include "core/link/DownloadPlan.h"

#include <algorithm>

namespace korvalo {

LiveWindow liveWindow(int samples, int viewCount, int sliderPosition) {
    LiveWindow window;
    const double n = samples;
    const double w = viewCount;
    if (n >= w) {
        const double start = static_cast<double>(sliderPosition) * n / 100.0;
        // With 1000 samples and a width of 128, slider position 50 starts the window at 500;
        // position 90 would run past the end, so the window starts at 872 and shows the newest
        // samples.
        window.start = start + w <= n ? nearestEven(start) : samples - viewCount;
    }
    window.end = window.start + viewCount - 1;
    return window;
}

std::optional<int> liveZoom(int viewCount, int index) {
    int next = viewCount;
    if (index == 1) {
        // Zooming in narrows the window, 160 to 128 samples. At the minimum of 5 the result 4 is
        // clamped back, so the click still returns a width.
        next = nearestEven(viewCount / 1.25);
    } else {
        if (viewCount >= kLiveZoomMax)
            return std::nullopt;
        next = nearestEven(viewCount * 1.25);
    }
    return std::clamp(next, kLiveZoomMin, kLiveZoomMax);
}

int liveCursorIndex(double x, double canvasWidth, int viewCount) {
    if (canvasWidth <= 0)
        return 0;
    // viewCount must be at least 1, because std::clamp needs a lower bound that is not above the
    // upper one.
    return std::clamp(nearestEven(x / canvasWidth * (viewCount - 1)), 0, viewCount - 1);
}

double liveCursorX(int k, double canvasWidth, int viewCount) {
    return viewCount > 1 ? static_cast<double>(k) / (viewCount - 1) * canvasWidth : 0.0;
}

double liveReadoutLeft(double lineX, double canvasWidth) {
    const double left = lineX + kReadoutGap;
    // On a canvas 7695 wide, a line at 7000 would put the labels' right edge at 8447.5, so they
    // start at 5582.5 instead.
    return left + kReadoutFlipWidth > canvasWidth ? lineX - kReadoutFlipWidth : left;
}

std::optional<int> liveTabPageCursor(double x, double canvasLeft, double canvasWidth,
                                     int viewCount) {
    if (x <= canvasLeft)
        return 0;
    if (x >= canvasLeft + canvasWidth)
        return viewCount - 1;
    return std::nullopt;
}

void buildLivePointTable(chart::PointTable& table, const LiveBuffer& buffer,
                         const LiveWindow& window, int channels, double width, double height) {
    const int w = window.end - window.start + 1;
    // The window keeps its width when it is wider than the data, but the entries past the newest
    // sample hold no measurement (zeros after the window loads, or samples from before the buffer
    // was emptied): drawing them would show readings the recorder never gave.
    const int measured = std::clamp(buffer.count() - window.start, 0, w);
    table.count = measured;
    table.channels = channels;
    // One row per sample: x first, then one y per channel. channels must not exceed kLiveSlots, as
    // the loop below indexes the sample's values with it.
    table.cells.resize(static_cast<size_t>(measured) * (channels + 1));
    const double span = kLiveScaleTop - kLiveScaleBottom;
    float* cell = table.cells.data();
    // x is spread over the full window width w and not over the measured count, so a partly filled
    // window leaves its right side empty.
    for (int j = 0; j < measured; ++j) {
        *cell++ = j == 0 || w < 2 ? 0.0f : static_cast<float>(j / double(w - 1) * width);
        const LiveValues& values = buffer.valuesAt(window.start + j);
        for (int c = 0; c < channels; ++c) {
            *cell++ = static_cast<float>(height - (values[c] - kLiveScaleBottom) / span * height +
                                         3.0 * c);
        }
    }
}

} // namespace korvalo
