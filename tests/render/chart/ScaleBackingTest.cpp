// The backing of scale numbers inside a plot: the plot's background at 80 % over what is drawn.
#include "render/chart/ScaleBacking.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

using namespace korvalo::chart;

namespace {

TEST(ScaleBacking, CoversThePartOfTheTextInsideThePlotAt80Percent) {
    // A white plot from x 20 with a red curve down column 30 and one across row 12, on a grey
    // surface; the number's box reaches from x 10 to 40, left out of the plot.
    QImage image(60, 30, QImage::Format_RGB32);
    image.fill(QColor(128, 128, 128));
    QPainter painter(&image);
    const QRectF plot(20, 0, 40, 30);
    painter.fillRect(plot, Qt::white);
    painter.fillRect(QRect(30, 0, 1, 30), Qt::red);
    painter.fillRect(QRect(20, 12, 40, 1), Qt::red);
    drawScaleBacking(painter, QRectF(10, 8, 30, 10), plot, Qt::white);
    painter.end();

    const struct {
        QPoint at;
        QColor expected;
        const char* what;
    } cases[] = {
        {{30, 10}, QColor(255, 204, 204), "the curve under the number shows at a fifth"},
        {{35, 12}, QColor(255, 204, 204), "so does the one across it"},
        {{25, 10}, Qt::white, "the plot's background stays as it is"},
        {{30, 20}, Qt::red, "the curve below the number"},
        {{45, 12}, Qt::red, "the curve right of the number"},
        {{15, 10}, QColor(128, 128, 128), "outside the plot nothing is backed"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QColor got = image.pixelColor(c.at);
        EXPECT_NEAR(got.red(), c.expected.red(), 1);
        EXPECT_NEAR(got.green(), c.expected.green(), 1);
        EXPECT_NEAR(got.blue(), c.expected.blue(), 1);
    }
}

TEST(ScaleBacking, ANumberOutsideThePlotOrWithoutTextIsNotBacked) {
    QImage image(40, 20, QImage::Format_RGB32);
    image.fill(Qt::red);
    QPainter painter(&image);
    drawScaleBacking(painter, QRectF(0, 0, 10, 10), QRectF(20, 0, 20, 20), Qt::white);
    drawScaleBacking(painter, QRectF(), QRectF(0, 0, 40, 20), Qt::white);
    painter.end();
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ASSERT_EQ(image.pixelColor(x, y), QColor(Qt::red)) << x << "," << y;
}

} // namespace
