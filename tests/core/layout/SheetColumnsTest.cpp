// A sheet's channel columns share the width its fixed columns leave, down to a minimum.
#include "core/layout/SheetColumns.h"

#include <gtest/gtest.h>

#include <numeric>

using korvalo::layout::shareColumns;

namespace {

// A 0 in the list marks a shared column, and other entries keep their width. For 703 pixels, 503
// remain after 60 and 140; four columns get 125 each and the first three take one of the 3 left
// over. Below the minimum the total may exceed the view.
TEST(SheetColumns, SharedColumnsFillTheViewOrScrollAtTheirMinimum) {
    struct Case {
        const char* name;
        int available;
        std::vector<int> fixed;
        int minimum;
        std::vector<int> widths;
    };
    const Case cases[] = {
        {"even share", 700, {60, 140, 0, 0, 0, 0}, 50, {60, 140, 125, 125, 125, 125}},
        {"odd pixels to the first", 703, {60, 140, 0, 0, 0, 0}, 50, {60, 140, 126, 126, 126, 125}},
        {"fixed column at the end", 600, {60, 140, 0, 0, 200}, 50, {60, 140, 100, 100, 200}},
        {"too narrow: minimum", 300, {60, 140, 0, 0}, 80, {60, 140, 80, 80}},
        {"fixed wider than the view", 100, {60, 140, 0}, 40, {60, 140, 40}},
        {"nothing shared", 900, {60, 140}, 40, {60, 140}},
        {"empty", 900, {}, 40, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<int> widths = shareColumns(c.available, c.fixed, c.minimum);
        EXPECT_EQ(widths, c.widths);
    }
}

// The step of 37 leaves remainder 1 when divided by 3, so successive widths go through every
// possible leftover. Even the narrowest view leaves 180 / 3 = 60 a column, above the minimum.
TEST(SheetColumns, WideViewEndsExactlyAtItsEdge) {
    for (int available = 400; available < 4000; available += 37) {
        const std::vector<int> widths = shareColumns(available, {70, 150, 0, 0, 0}, 50);
        EXPECT_EQ(std::accumulate(widths.begin(), widths.end(), 0), available) << available;
    }
}

} // namespace
