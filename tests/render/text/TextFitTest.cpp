// The fit rule: a text too wide for its box shrinks in half-point steps to a floor, then is cut.
#include "render/text/TextFit.h"
#include "render/text/Fonts.h"

#include <QFontMetricsF>
#include <QImage>

#include <gtest/gtest.h>

#include <cmath>

using namespace korvalo;

namespace {

const QString kText = QStringLiteral("Cold Room Air Temperature \u00B0C");

double advance(const QString& text, const QFont& font, const QPaintDevice* device) {
    // QFontMetricsF only reads the device's resolution.
    return QFontMetricsF(font, const_cast<QPaintDevice*>(device)).horizontalAdvance(text);
}

QImage imageAt(int dpi) {
    QImage image(10, 10, QImage::Format_ARGB32);
    image.setDotsPerMeterX(qRound(dpi / 0.0254));
    image.setDotsPerMeterY(qRound(dpi / 0.0254));
    return image;
}

TEST(FitFloor, SeventyPercentRoundedDownToAHalfPoint) {
    const std::pair<double, double> cases[] = {
        {10.5, 7.0}, {10.0, 7.0}, {9.0, 6.0}, {8.0, 5.5}, {12.0, 8.0}, {7.5, 5.0}, {1.0, 0.5},
    };
    for (const auto& [base, floor] : cases)
        EXPECT_DOUBLE_EQ(text::fitFloorSize(base), floor) << base;
}

TEST(FitText, ATextThatFitsOrHasNoBoxIsDrawnAsGiven) {
    const QImage image = imageAt(96);
    const QFont font = text::textFont(8);
    const double whole = advance(kText, font, &image);
    struct Case {
        const char* name;
        QString text;
        double box;
    };
    const Case cases[] = {
        {"room to spare", kText, whole * 2},
        {"no width", kText, 0},
        {"negative width", kText, -5},
        {"empty text", QString(), 1},
    };
    for (const Case& c : cases) {
        const text::FittedText fitted = text::fitText(c.text, font, c.box, &image);
        EXPECT_EQ(fitted.shown, c.text) << c.name;
        EXPECT_EQ(fitted.font, font) << c.name;
        EXPECT_FALSE(fitted.changed()) << c.name;
        EXPECT_DOUBLE_EQ(fitted.width, advance(c.text, font, &image)) << c.name;
    }
}

// Between "fits as it is" and "cut": the largest half-point size that fits, never below the
// floor; then the floor size, cut with "…" at the end.
TEST(FitText, ShrinksToTheLargestStepThatFitsThenCutsAtTheFloor) {
    const QImage image = imageAt(96);
    for (const double base : {8.0, 10.5}) {
        const QFont font = text::textFont(base);
        const double whole = advance(kText, font, &image);
        for (const double share : {0.97, 0.9, 0.8, 0.5, 0.2}) {
            SCOPED_TRACE(testing::Message() << base << " pt, box " << share << " of the text");
            const double box = whole * share;
            const text::FittedText fitted = text::fitText(kText, font, box, &image);
            const double size = fitted.font.pointSizeF();
            EXPECT_EQ(fitted.font.families(), font.families());
            EXPECT_TRUE(fitted.shrunk);
            EXPECT_GE(size, text::fitFloorSize(base));
            EXPECT_LT(size, base);
            EXPECT_DOUBLE_EQ(std::fmod(size, text::kFitStep), 0.0);
            EXPECT_LE(fitted.width, box);
            EXPECT_DOUBLE_EQ(fitted.width, advance(fitted.shown, fitted.font, &image));
            if (!fitted.elided) {
                EXPECT_EQ(fitted.shown, kText);
                // One step larger would not have fitted.
                QFont larger = fitted.font;
                larger.setPointSizeF(size + text::kFitStep);
                EXPECT_GT(advance(kText, larger, &image), box - 1);
            } else {
                EXPECT_DOUBLE_EQ(size, text::fitFloorSize(base));
                EXPECT_GT(advance(kText, fitted.font, &image), box - 1);
                EXPECT_TRUE(fitted.shown.endsWith(QChar(0x2026)));
                EXPECT_TRUE(kText.startsWith(fitted.shown.chopped(1)));
            }
        }
    }
}

// The narrowest box that shows a text whole: at it the text is drawn whole, at the smallest
// size the rule tries; a hair less and it is cut. With the screen's floor, in every base size.
TEST(FitText, TheLeastWholeWidthIsWhereCuttingStarts) {
    const QImage image = imageAt(96);
    const QString number = QStringLiteral("120.00");
    for (const double base : {7.0, 8.0, 9.0, 10.5, 14.0}) {
        for (const double least : {0.0, text::kScreenFitFloorPoints}) {
            SCOPED_TRACE(testing::Message() << base << " pt, least " << least);
            const QFont font = text::textFont(base);
            const double box = text::leastWholeWidth(number, font, &image, least);
            const text::FittedText whole = text::fitText(number, font, box, &image, least);
            EXPECT_FALSE(whole.elided);
            EXPECT_EQ(whole.shown, number);
            EXPECT_TRUE(text::fitText(number, font, box - 0.01, &image, least).elided);
        }
    }
    EXPECT_EQ(text::leastWholeWidth(QString(), text::textFont(8), &image), 0);
}

TEST(FitText, TheBoxIsCountedInTheGivenDevicesUnits) {
    // The same box in inches on a device of twice the resolution fits the same way.
    const QImage screen = imageAt(96);
    const QImage fine = imageAt(192);
    const QFont font = text::textFont(8);
    const double box = advance(kText, font, &screen) * 0.8;
    const text::FittedText coarse = text::fitText(kText, font, box, &screen);
    const text::FittedText sharp = text::fitText(kText, font, box * 2, &fine);
    EXPECT_TRUE(coarse.shrunk);
    EXPECT_EQ(sharp.shown, coarse.shown);
    // Hinting keeps widths from scaling exactly; the sizes agree within a step.
    EXPECT_NEAR(sharp.font.pointSizeF(), coarse.font.pointSizeF(), text::kFitStep);
    EXPECT_LE(sharp.width, box * 2);
    // The same box as device units of the finer device is too small for the coarse fit.
    EXPECT_LT(text::fitText(kText, font, box, &fine).font.pointSizeF(), coarse.font.pointSizeF());
}

TEST(TextFont, TheTextFamiliesAtTheSizeNeverBold) {
    for (const double size : {5.5, 8.0, 10.5}) {
        const QFont font = text::textFont(size);
        EXPECT_EQ(font.families(),
                  QStringList({QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans"),
                               QStringLiteral("WenQuanYi Micro Hei")}));
        EXPECT_DOUBLE_EQ(font.pointSizeF(), size);
        EXPECT_FALSE(font.bold());
    }
}

} // namespace
