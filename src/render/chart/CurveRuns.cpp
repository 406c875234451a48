#include "render/chart/CurveRuns.h"

#include "render/chart/LinePixels.h"

#include <algorithm>
#include <array>
#include <vector>

namespace korvalo::chart {

namespace {

using LineShape = std::vector<RowSpan>;

// Each pixel takes the colour of the segment drawn last over it. Segments are drawn in the
// order of their first sample, and by slot within one: this key orders them so (slots fit in
// two bits).
int drawOrder(int32_t segment, int slot) {
    return segment * 4 + slot;
}

// One pixel column's rows, each keeping the latest segment that covers it.
class ColumnResolver {
public:
    ColumnResolver(int firstRow, int lastRow)
        : m_firstRow(firstRow), m_lastRow(lastRow),
          m_latest(static_cast<std::size_t>(std::max(0, lastRow - firstRow + 1)), -1) {}

    // Starts a column: no row covered.
    void begin() {
        m_low = INT32_MAX;
        m_high = INT32_MIN;
    }

    // Rows first .. last (absolute, inclusive) covered by the segment of this draw order.
    void cover(int first, int last, int order) {
        first = std::max(first, m_firstRow) - m_firstRow;
        last = std::min(last, m_lastRow) - m_firstRow;
        if (first > last)
            return;
        m_low = std::min(m_low, first);
        m_high = std::max(m_high, last);
        for (int r = first; r <= last; ++r)
            m_latest[r] = std::max(m_latest[r], order);
    }

    // The part of a line of this shape from (column, row) that lies `step` columns on.
    void coverLine(const LineShape& shape, int step, int row, int order) {
        const RowSpan span = shape[step];
        if (!span.empty())
            cover(row + span.first, row + span.last, order);
    }

    // The segments k = from .. to - 1 of one slot inside the column, whose points lie at
    // rows(k). Drawn one after another they cover one run of rows that only grows, from the
    // last point's row outwards, so walking back from the last segment every row is met once,
    // by the latest segment that covers it.
    template <typename Rows> void coverChain(int32_t from, int32_t to, int slot, Rows rows) {
        int low = 0, high = -1; // covered so far, absolute rows
        for (int32_t k = to - 1; k >= from; --k) {
            const int y0 = rows(k), y1 = rows(k + 1);
            if (y0 == y1)
                continue; // a point joined to itself draws nothing
            const int order = drawOrder(k, slot);
            if (low > high) {
                low = std::min(y0, y1);
                high = std::max(y0, y1);
                cover(low, high, order);
            } else if (y0 < low) {
                cover(y0, low - 1, order);
                low = y0;
            } else if (y0 > high) {
                cover(high + 1, y0, order);
                high = y0;
            }
        }
    }

    // Gives the column's runs to the sink, and leaves its rows uncovered for the next column.
    void finish(int column, const RunSink& sink) {
        int r = m_low;
        while (r <= m_high) {
            const int order = m_latest[r];
            int end = r;
            while (end < m_high && m_latest[end + 1] == order)
                ++end;
            if (order >= 0)
                sink(column, r + m_firstRow, end - r + 1, order & 3);
            r = end + 1;
        }
        for (int row = m_low; row <= m_high; ++row)
            m_latest[row] = -1;
    }

private:
    int m_firstRow;
    int m_lastRow;
    std::vector<int> m_latest; // draw order of the latest segment per row, -1 for none
    int m_low = INT32_MAX;
    int m_high = INT32_MIN;
};

// The points of one pixel column, and the shapes of the segments from its last point into
// the next column (per slot; nullptr for a slot not drawn, or after the last column).
struct ColumnGroup {
    int32_t first;
    int32_t last;
    std::array<const LineShape*, 4> out{};
};

} // namespace

bool curveRuns(const DevicePoints& device, int32_t count, int firstRow, int lastRow,
               LinePixels& lines, const RunSink& sink) {
    const int channels = device.channels;
    // Every shape is looked up before anything is given to the sink.
    std::vector<ColumnGroup> groups;
    for (int32_t j = 0; j < count;) {
        ColumnGroup group{j, j};
        while (group.last + 1 < count && device.column[group.last + 1] == device.column[j])
            ++group.last;
        const int32_t next = group.last + 1;
        for (int c = 0; c < channels && next < count; ++c) {
            if (!device.drawn[c])
                continue;
            group.out[c] = lines.columns(device.column[next] - device.column[j],
                                         device.rowOf(next, c) - device.rowOf(group.last, c));
            if (!group.out[c])
                return false;
        }
        groups.push_back(group);
        j = next;
    }
    if (firstRow > lastRow)
        return true;

    ColumnResolver resolver(firstRow, lastRow);
    const ColumnGroup* previous = nullptr;
    for (const ColumnGroup& group : groups) {
        const int column = device.column[group.first];
        resolver.begin();
        for (int c = 0; c < channels; ++c) {
            if (!device.drawn[c])
                continue;
            if (previous) {
                const LineShape& in = *previous->out[c];
                const int32_t from = group.first - 1;
                resolver.coverLine(in, static_cast<int>(in.size()) - 1, device.rowOf(from, c),
                                   drawOrder(from, c));
            }
            resolver.coverChain(group.first, group.last, c,
                                [&](int32_t k) { return device.rowOf(k, c); });
            if (group.out[c])
                resolver.coverLine(*group.out[c], 0, device.rowOf(group.last, c),
                                   drawOrder(group.last, c));
        }
        resolver.finish(column, sink);

        // Columns that the segments out of this one cross on their way to the next point.
        const int crossed = group.last + 1 < count ? device.column[group.last + 1] - column : 0;
        for (int step = 1; step < crossed; ++step) {
            resolver.begin();
            for (int c = 0; c < channels; ++c)
                if (group.out[c])
                    resolver.coverLine(*group.out[c], step, device.rowOf(group.last, c),
                                       drawOrder(group.last, c));
            resolver.finish(column + step, sink);
        }
        previous = &group;
    }
    return true;
}

} // namespace korvalo::chart
