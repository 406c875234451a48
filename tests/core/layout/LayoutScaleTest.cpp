/*
 * Checks how a layout designed in twips is fitted to a real window. The growth is what the frame
 * has beyond the design in each direction, the anchors decide whether a rectangle moves or
 * stretches by it, and the mapper turns the resulting twips into pixels for a given resolution and
 * scale. The three steps are tested separately, with plain numbers and no widgets.
 */
#include "core/layout/LayoutScale.h"

#include <gtest/gtest.h>

#include <limits>

using namespace korvalo::layout;

namespace {

// Growth is frame minus layout in each direction, and never below zero: a smaller frame does not
// shrink the layout. A width that is not a number also counts as no growth.
TEST(LayoutGrowth, WhatTheFrameHasMoreThanTheLayoutPerDirection) {
    const QSizeF layout(15270, 9465);
    struct Case {
        const char* name;
        QSizeF frame;
        QSizeF growth;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Case cases[] = {
        {"exactly the layout", layout, {0, 0}},
        {"smaller than the layout", {10000, 5000}, {0, 0}},
        {"empty frame", {0, 0}, {0, 0}},
        {"not a number", {nan, 9465}, {0, 0}},
        // The frames of the former scales 1.5 and 2: each direction grows on its own.
        {"one and a half", {15270 * 1.5, 9465 * 1.5}, {7635, 4732.5}},
        {"twice", {15270 * 2, 9465 * 2}, {15270, 9465}},
        {"wide but short frame", {15270 * 4, 9000}, {45810, 0}},
        {"narrow but tall frame", {15000, 9465 * 3}, {0, 18930}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(layoutGrowth(c.frame, layout), c.growth);
    }
    EXPECT_EQ(layoutGrowth({1000, 1000}, {0, 0}), QSizeF(1000, 1000));
}

// An edge moves by the growth only if it is anchored to the far side. Anchored left and right, the
// width grows from 7695 to 10695; anchored right alone, the left edge moves from 630 to 3630 and
// the width stays.
TEST(AnchoredRect, EdgesKeepTheirDistanceToTheEdgesTheyAreAnchoredTo) {
    const QRectF design(630, 765, 7695, 7650);
    struct Case {
        const char* name;
        unsigned anchors;
        QSizeF growth;
        QRectF placed;
    };
    const Case cases[] = {
        {"no growth stretches nothing", AnchorAll, {0, 0}, design},
        {"no growth moves nothing", AnchorBottomRight, {0, 0}, design},
        {"both ways stretches", AnchorAll, {3000, 1500}, {630, 765, 10695, 9150}},
        {"top left stays", AnchorTopLeft, {3000, 1500}, design},
        {"right edge moves along", AnchorTopRight, {3000, 1500}, {3630, 765, 7695, 7650}},
        {"bottom edge moves down", AnchorBottomLeft, {3000, 1500}, {630, 2265, 7695, 7650}},
        {"a slider along the bottom",
         AnchorLeft | AnchorRight | AnchorBottom,
         {3000, 1500},
         {630, 2265, 10695, 7650}},
        {"no anchor stays as a top left one", 0, {3000, 1500}, design},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(anchoredRect(design, c.anchors, c.growth), c.placed);
    }
}

TEST(TwipMapper, ScalesPositionsAndSizesAtTheWidgetsResolution) {
    // An inch is 1440 twips, so 96 dots per inch make 15 twips a pixel and 7695 / 15 = 513. Scale
    // 2 halves that to 7.5.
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
    // QRect::right() is one less than the edge, hence the + 1. The edges round to 5 and 63, giving
    // a width of 58, although px(585) alone is 59; adding rounded lengths would overlap the canvas
    // by a pixel.
    EXPECT_EQ(half.rect(45, 0, 585, 255).right() + 1, half.px(630));
    EXPECT_EQ(half.rect(630, 765, 7695, 7650), QRect(63, 77, 770, 765)); // 76.5 .. 841.5

    // At 120 dots per inch a pixel is 12 twips, in both directions.
    const TwipMapper fine(120, 1.0);
    EXPECT_EQ(fine.px(1440), 120);
    EXPECT_EQ(fine.toTwips(QSize(120, 60)), QSizeF(1440, 720));
}

} // namespace
