#pragma once

#include "core/chart/PointTable.h"

#include <QRect>

#include <cstddef>
#include <cstdint>
#include <vector>

class QTransform;

namespace korvalo::chart {

// Device pixel of every point of a point table: a column per sample, a row per sample and slot.
struct DevicePoints {
    std::vector<int> column;
    std::vector<int> row;    // [sample * channels + slot]
    std::vector<char> drawn; // false for a slot with no scale (NaN)
    int channels = 0;
    // The pixels of the drawn slots' points (empty when no slot is drawn).
    QRect bounds;
    int rowOf(int32_t j, int c) const { return row[static_cast<std::size_t>(j) * channels + c]; }
};

// The pixel whose square holds each point under the transform, a scale and a shift (no
// rotation). Coordinates far outside any device are held at a limit the rasteriser can take.
DevicePoints toDevice(const PointTable& points, const QTransform& transform);

} // namespace korvalo::chart
