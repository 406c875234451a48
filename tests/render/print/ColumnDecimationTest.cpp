// The curve decimation of printed and previewed graphs: fewer points, the same picture.
#include "render/print/ColumnDecimation.h"

#include <QImage>
#include <QPainter>
#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>

using namespace korvalo;
using namespace korvalo::print;

namespace {

// Groups the full and the reduced curve by whole-number x and compares the groups. The fixed seed
// makes each run use the same points.
TEST(ColumnDecimation, KeepsEachColumnsEndsAndExtremes) {
    QRandomGenerator random(7);
    QPolygonF points;
    // A step of 0.031 puts about 32 points in each column: point 32 at x = 0.992 is still in
    // column 0, point 33 at 1.023 is in column 1.
    for (int i = 0; i < 30001; ++i)
        points.append(QPointF(i * 0.031, random.bounded(1000.0)));
    QPolygonF reduced;
    decimateToColumns(points, reduced);

    struct Column {
        // Start values far outside the data's 0 to 1000, so the first point replaces both.
        double first = 0, last = 0, low = 1e9, high = -1e9;
        int count = 0;
    };
    const auto columns = [](const QPolygonF& poly) {
        std::map<int, Column> result;
        for (const QPointF& p : poly) {
            Column& c = result[int(std::floor(p.x()))];
            if (c.count++ == 0)
                c.first = p.y();
            c.last = p.y();
            c.low = std::min(c.low, p.y());
            c.high = std::max(c.high, p.y());
        }
        return result;
    };
    const auto full = columns(points);
    const auto kept = columns(reduced);
    // With equal sizes and each full column found by at() below, the two sets of columns are the
    // same.
    ASSERT_EQ(full.size(), kept.size());
    for (const auto& [x, c] : full) {
        const Column& k = kept.at(x);
        // First, last, lowest and highest make four at most.
        EXPECT_LE(k.count, 4);
        EXPECT_EQ(k.first, c.first);
        EXPECT_EQ(k.last, c.last);
        EXPECT_EQ(k.low, c.low);
        EXPECT_EQ(k.high, c.high);
    }
    for (qsizetype i = 1; i < reduced.size(); ++i)
        ASSERT_LE(reduced[i - 1].x(), reduced[i].x()) << "points keep their order";
}

TEST(ColumnDecimation, DrawsThePictureOfTheFullCurve) {
    // A noisy 30001-sample curve across a preview-sized plot, drawn with a one-pixel pen.
    QRandomGenerator random(11);
    QPolygonF points;
    double y = 300;
    for (int i = 0; i < 30001; ++i) {
        // A random walk in steps of up to 4.5 either way, held inside the 600-pixel image height.
        y = std::clamp(y + random.bounded(9.0) - 4.5, 20.0, 580.0);
        points.append(QPointF(20 + 640.0 * i / 30000, y));
    }
    QPolygonF reduced;
    decimateToColumns(points, reduced);
    // x runs from 20 to 660, which is 641 columns. Four points in each make 2564, just under the
    // limit of 2568.
    EXPECT_LT(reduced.size(), 4 * 642);

    const auto render = [](const QPolygonF& poly) {
        QImage image(700, 600, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        // Width 0 is Qt's cosmetic pen, one pixel wide under any transform.
        painter.setPen(QPen(Qt::red, 0));
        painter.drawPolyline(poly);
        return image;
    };
    const QImage full = render(points);
    const QImage fast = render(reduced);
    int inked = 0;
    int differing = 0;
    for (int py = 0; py < full.height(); ++py)
        for (int px = 0; px < full.width(); ++px) {
            const bool a = full.pixel(px, py) != qRgb(255, 255, 255);
            const bool b = fast.pixel(px, py) != qRgb(255, 255, 255);
            inked += a;
            // Counts pixels inked in just one of the images, whichever it is.
            differing += a != b;
        }
    // Two blank images would also match, so the curve must first be shown to have been drawn.
    ASSERT_GT(inked, 10000);
    EXPECT_LT(differing, inked / 100) << differing << " of " << inked << " pixels differ";
}

} // namespace
