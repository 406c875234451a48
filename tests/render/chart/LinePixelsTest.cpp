#include "render/chart/LinePixels.h"

#include <QImage>
#include <QPainter>
#include <QPen>

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <utility>

using namespace korvalo::chart;

namespace {

using Pixels = std::set<std::pair<int, int>>; // (column, row)

// What the engine sets for the curves' line from the centre of pixel `from` to `from + (dx, dy)`
// on an image of `size`.
Pixels engineLine(QSize size, QPoint from, int dx, int dy) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing, false);
        QPen pen(Qt::black);
        pen.setWidth(1);
        pen.setCosmetic(true);
        painter.setPen(pen);
        painter.drawLine(QPointF(from.x() + 0.5, from.y() + 0.5),
                         QPointF(from.x() + dx + 0.5, from.y() + dy + 0.5));
    }
    Pixels pixels;
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            if (image.pixel(x, y) != qRgb(255, 255, 255))
                pixels.emplace(x, y);
    return pixels;
}

// The learnt shape placed at `from`, less what falls off an image of `size`.
Pixels learntLine(const std::vector<RowSpan>& columns, QSize size, QPoint from) {
    Pixels pixels;
    for (int step = 0; step < static_cast<int>(columns.size()); ++step)
        for (int row = columns[step].first; row <= columns[step].last; ++row) {
            const QPoint at = from + QPoint(step, row);
            if (QRect(QPoint(0, 0), size).contains(at))
                pixels.emplace(at.x(), at.y());
        }
    return pixels;
}

// The drawing of curves rests on this: a line of one shape sets the same pixels wherever it
// lies on a device, its ends on the device or a pixel beyond its edges.
TEST(LinePixels, ShapesAreTheEnginesPixelsAnywhereOnTheDevice) {
    LinePixels lines;
    const QSize size(40, 700);
    for (int dx = 1; dx <= LinePixels::kMaxColumns; ++dx) {
        for (int dy : {0, 1, -1, 2, -2, 3, 5, -7, 11, -16, 33, -64, 127, -300, 650, -651}) {
            SCOPED_TRACE(testing::Message() << "dx " << dx << ", dy " << dy);
            const std::vector<RowSpan>* columns = lines.columns(dx, dy);
            ASSERT_NE(columns, nullptr);
            ASSERT_EQ(static_cast<int>(columns->size()), dx + 1);
            const int top = dy < 0 ? -dy : 0;
            // In the middle, at the top left, and from a pixel beyond the left or right edge.
            for (QPoint from : {QPoint(17, top + 20), QPoint(0, top), QPoint(-1, top + 3),
                                QPoint(size.width() - dx, top + 1),
                                QPoint(size.width() - dx, size.height() - 1 - std::max(dy, 0))}) {
                SCOPED_TRACE(testing::Message() << "from " << from.x() << ", " << from.y());
                EXPECT_EQ(learntLine(*columns, size, from), engineLine(size, from, dx, dy));
            }
        }
    }
}

TEST(LinePixels, LongerOrBackwardLinesAreLeftToTheEngine) {
    LinePixels lines;
    EXPECT_EQ(lines.columns(0, 5), nullptr);
    EXPECT_EQ(lines.columns(-1, 5), nullptr);
    EXPECT_EQ(lines.columns(LinePixels::kMaxColumns + 1, 5), nullptr);
    EXPECT_NE(lines.columns(LinePixels::kMaxColumns, 5), nullptr);
}

} // namespace
