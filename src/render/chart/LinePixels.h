#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace korvalo::chart {

// Rows first .. last of one pixel column, relative to a line's first point (empty when
// first > last).
struct RowSpan {
    int first = 0;
    int last = -1;
    bool empty() const { return first > last; }
};

// The pixels that the raster engine sets for an aliased one-pixel cosmetic line from the centre
// of pixel (0, 0) to the centre of pixel (dx, dy), learnt by drawing it once. The engine draws
// such a line the same wherever it lies on a device, as long as both ends are on the device,
// and whatever the clip (the clip only drops pixels), so one drawing serves every line of that
// shape.
class LinePixels {
public:
    // Lines of more columns are left to the engine.
    static constexpr int kMaxColumns = 4;

    // A line's pixels may lie this many rows above or below both of its points.
    static constexpr int kRowSlack = 1;

    // One span per column 0 .. dx; nullptr for a line this cannot describe (dx outside
    // 1 .. kMaxColumns, pixels outside its points' columns or more than kRowSlack outside
    // their rows, a column whose pixels are not one run).
    const std::vector<RowSpan>* columns(int dx, int dy);

private:
    struct Shape {
        bool described = false;
        std::vector<RowSpan> columns;
    };
    static Shape learn(int dx, int dy);

    std::unordered_map<int64_t, Shape> m_shapes;
};

} // namespace korvalo::chart
