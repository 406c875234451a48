#include "render/chart/DevicePoints.h"

#include <QTransform>

#include <algorithm>
#include <cmath>

namespace korvalo::chart {

namespace {

// Device coordinates are kept well inside the rasteriser's fixed-point range.
constexpr double kDeviceLimit = 4.0e6;

// floor() of a coordinate, held at the limit; NaN goes to the lower one. Written out because
// the library floor is a call per value where a conversion and a compare do.
int devicePixel(double value) {
    if (!(value > -kDeviceLimit))
        return static_cast<int>(-kDeviceLimit);
    if (value > kDeviceLimit)
        return static_cast<int>(kDeviceLimit);
    const int truncated = static_cast<int>(value);
    return truncated - (value < truncated ? 1 : 0);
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
    const float* cell = points.cells.data();
    const int stride = points.columns();
    int* row = device.row.data();
    for (int32_t j = 0; j < count; ++j, cell += stride, row += channels) {
        device.column[j] = devicePixel(cell[0] * sx + dx);
        for (int c = 0; c < channels; ++c) {
            const float y = cell[c + 1];
            if (std::isnan(y))
                device.drawn[c] = 0;
            row[c] = devicePixel(y * sy + dy);
        }
    }

    int left = INT32_MAX, right = INT32_MIN, top = INT32_MAX, bottom = INT32_MIN;
    for (int c = 0; c < channels; ++c) {
        if (!device.drawn[c])
            continue;
        for (int32_t j = 0; j < count; ++j) {
            top = std::min(top, device.rowOf(j, c));
            bottom = std::max(bottom, device.rowOf(j, c));
        }
    }
    if (top <= bottom && count > 0) {
        const auto [first, last] = std::minmax_element(device.column.begin(), device.column.end());
        left = *first;
        right = *last;
        device.bounds = QRect(QPoint(left, top), QPoint(right, bottom));
    }
    return device;
}

} // namespace korvalo::chart
