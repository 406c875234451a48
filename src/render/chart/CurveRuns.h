#pragma once

#include "render/chart/DevicePoints.h"

#include <cstdint>
#include <functional>

namespace korvalo::chart {

class LinePixels;

// A vertical run of device pixels in one slot's colour: rows top .. top + height - 1 of a column.
using RunSink = std::function<void(int column, int top, int height, int slot)>;

// The curves' pixels with their final colour, as drawing every segment in sample order (all
// slots of a segment before the next) would leave them, rows firstRow .. lastRow: per column,
// the runs of rows that each slot ends on top of. No two runs share a pixel, so they can be
// filled in any order, each pixel once. A segment inside a pixel column covers the rows between
// its points; a segment into another column covers the engine's pixels for its shape.
// False, with nothing given to the sink, when a segment's pixels are not known (it goes back
// or jumps more columns than LinePixels describes): then the engine is to draw the segments.
bool curveRuns(const DevicePoints& device, int32_t count, int firstRow, int lastRow,
               LinePixels& lines, const RunSink& sink);

} // namespace korvalo::chart
