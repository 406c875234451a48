#include "render/chart/DevicePoints.h"

#include <QTransform>

#include <algorithm>
#include <cmath>

namespace korvalo::chart {

namespace {

// Device coordinates are kept well inside the rasteriser's fixed-point range.
constexpr double kDeviceLimit = 4.0e6;

// floor() of a coordinate, held at the limit; NaN goes to the lower one. Written without
// branches or library calls so that the loops over the points vectorise.
int devicePixel(double value) {
    const double held =
        value > -kDeviceLimit ? (value < kDeviceLimit ? value : kDeviceLimit) : -kDeviceLimit;
    const int truncated = static_cast<int>(held);
    return truncated - (held < truncated ? 1 : 0);
}

} // namespace

DevicePoints toDevice(const PointTable& points, const QTransform& transform) {
    DevicePoints device;
    const int channels = points.channels;
    const int32_t count = points.count;
    device.channels = channels;
    device.column.resize(count);
    device.row.resize(static_cast<std::size_t>(count) * channels);
    device.drawn.assign(channels, 1);
    // The transform is a scale and a shift (no rotation), so x and y map independently.
    const double sx = transform.m11(), dx = transform.dx();
    const double sy = transform.m22(), dy = transform.dy();
    const float* cells = points.cells.data();
    const std::size_t stride = static_cast<std::size_t>(points.columns());
    for (int32_t j = 0; j < count; ++j)
        device.column[j] = devicePixel(cells[j * stride] * sx + dx);
    int top = INT32_MAX, bottom = INT32_MIN; // of the drawn slots' points
    for (int c = 0; c < channels; ++c) {
        const float* y = cells + c + 1;
        int* row = device.row.data() + c;
        bool nan = false;
        int low = INT32_MAX, high = INT32_MIN;
        for (int32_t j = 0; j < count; ++j) {
            const float value = y[j * stride];
            nan |= std::isnan(value);
            const int pixel = devicePixel(value * sy + dy);
            row[static_cast<std::size_t>(j) * channels] = pixel;
            low = std::min(low, pixel);
            high = std::max(high, pixel);
        }
        device.drawn[c] = nan ? 0 : 1;
        if (!nan) {
            top = std::min(top, low);
            bottom = std::max(bottom, high);
        }
    }
    if (top <= bottom && count > 0) {
        const auto [left, right] = std::minmax_element(device.column.begin(), device.column.end());
        device.bounds = QRect(QPoint(*left, top), QPoint(*right, bottom));
    }
    return device;
}

} // namespace korvalo::chart
