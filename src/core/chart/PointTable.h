#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace korvalo::chart {

// The points a chart draws: count rows of (x, y of slot 0, .., y of slot channels - 1), in
// twips of a plot W x H. Row-major, channels + 1 floats per row. The historical and the live
// chart fill it each by their own scale rule; one painter draws it.
struct PointTable {
    int32_t count = 0;
    int channels = 0;
    std::vector<float> cells;
    int columns() const { return channels + 1; }
    float x(int32_t j) const { return cells[static_cast<std::size_t>(j) * columns()]; }
    float y(int32_t j, int c) const {
        return cells[static_cast<std::size_t>(j) * columns() + c + 1];
    }
};

} // namespace korvalo::chart
