/*
 * Checks how the layout scale is chosen for a frame and how TwipMapper turns layout lengths in
 * twips into pixels at a given resolution and scale. The scale is the largest step of 0.05 at
 * which the layout fits in both directions, with 1.0 as the lower bound.
 */
#include "core/layout/LayoutScale.h"

#include <gtest/gtest.h>

#include <limits>

using namespace korvalo::layout;

namespace {

TEST(LayoutScale, LargestStepThatFitsBothWays) {
    const QSizeF layout(15270, 9465);
    struct Case {
        const char* name;
        QSizeF frame;
        double scale;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The smaller of the two ratios decides and is rounded down to a step: a height ratio of 1.73
    // gives 1.7. Frames that are too small, empty or not a number fall back to 1.0.
    const Case cases[] = {
        {"exactly the layout", layout, 1.0},
        {"smaller than the layout", {10000, 5000}, 1.0},
        {"empty frame", {0, 0}, 1.0},
        {"not a number", {nan, 9465}, 1.0},
        {"a hair short of the first step", {15270 * 1.0499, 9465 * 1.0499}, 1.0},
        {"first step", {15270 * 1.05, 9465 * 1.05}, 1.05},
        {"one and a half", {15270 * 1.5, 9465 * 1.5}, 1.5},
        {"twice", {15270 * 2, 9465 * 2}, 2.0},
        {"the height decides", {15270 * 3, 9465 * 1.73}, 1.7},
        {"the width decides", {15270 * 1.24, 9465 * 3}, 1.2},
        {"wide but short frame", {15270 * 4, 9000}, 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_DOUBLE_EQ(layoutScale(c.frame, layout), c.scale);
    }
    EXPECT_DOUBLE_EQ(layoutScale({1000, 1000}, {0, 0}), 1.0); // no layout to fit
}

TEST(LayoutScale, EveryStepIsReachedExactly) {
    // Frames that are a whole number of steps of the layout give that step, never one below.
    const QSizeF layout(11400, 9200);
    // Steps 20 to 80 cover scales 1.0 to 4.0. A ratio that comes out a hair under a whole step
    // must still count as that step.
    for (int steps = 20; steps <= 80; ++steps) {
        const double s = steps * kLayoutScaleStep;
        EXPECT_DOUBLE_EQ(layoutScale(layout * s, layout), s) << steps;
    }
}

TEST(TwipMapper, ScalesPositionsAndSizesAtTheWidgetsResolution) {
    // An inch has 1440 twips, so 96 pixels per inch make 15 twips per pixel and 7695 / 15 = 513.
    const TwipMapper plain(96, 1.0);
    EXPECT_EQ(plain.px(7695), 513);
    EXPECT_EQ(plain.rect(630, 765, 7695, 7650), QRect(42, 51, 513, 510));
    EXPECT_DOUBLE_EQ(plain.twipsPerPixel(), 15.0);

    const TwipMapper twice(96, 2.0);
    EXPECT_EQ(twice.rect(630, 765, 7695, 7650), QRect(84, 102, 1026, 1020));
    EXPECT_DOUBLE_EQ(twice.twipsPerPixel(), 7.5);
    EXPECT_DOUBLE_EQ(twice.toTwips(1026), 7695);
    EXPECT_DOUBLE_EQ(twice.points(8), 16);

    // Lengths round halves away from zero; rectangles round their edges, so that a label
    // ending where the canvas begins still ends there (45 + 585 = 630 twips).
    const TwipMapper half(96, 1.5);
    EXPECT_EQ(half.px(7695), 770); // 769.5
    EXPECT_EQ(half.px(45), 5);     // 4.5
    EXPECT_EQ(half.px(585), 59);   // 58.5
    EXPECT_EQ(half.px(0), 0);
    EXPECT_EQ(half.rect(45, 0, 585, 255).right() + 1, half.px(630));
    // The width is 833 - 63 = 770, the difference of the rounded edges.
    EXPECT_EQ(half.rect(630, 765, 7695, 7650), QRect(63, 77, 770, 765)); // 76.5 .. 841.5

    const TwipMapper fine(120, 1.0);
    EXPECT_EQ(fine.px(1440), 120);
    EXPECT_EQ(fine.toTwips(QSize(120, 60)), QSizeF(1440, 720));
}

} // namespace
