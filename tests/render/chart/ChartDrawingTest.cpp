#include "core/state/User.h"
#include "support/core/HistoryDataset.h"

#include "core/history/ChartScale.h"
#include "render/chart/ChartPainter.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>

using namespace korvalo;
using namespace korvalo::history;
using namespace korvalo::chart;

namespace {

constexpr double kTwipsPerPixel = 15.0; // 96 dpi

// The chart of samples 0 .. count - 1 drawn on an image of the plot, in one mode.
// With a margin, the plot sits that many pixels inside a larger image.
QImage drawChart(int count, int channels, CurveDrawing drawing, QSize pixels,
                 const std::vector<ChannelScale>* fixedScales = nullptr, int margin = 0) {
    const UserRecord& u = user();
    std::vector<ChannelWindow> windows;
    std::vector<ChannelScale> scales;
    for (int c = 0; c < channels; ++c) {
        windows.push_back(datasetWindow(u, c, 0, count));
        scales.push_back(fixedScales ? (*fixedScales)[c] : channelScaleFor(u, c, windows.back()));
    }
    const QSizeF plot(pixels.width() * kTwipsPerPixel, pixels.height() * kTwipsPerPixel);
    chart::PointTable table;
    buildPointTable(table, windows, scales, plot.width(), plot.height());

    QImage image(pixels + QSize(2 * margin, 2 * margin), QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    painter.translate(margin, margin);
    painter.scale(1.0 / kTwipsPerPixel, 1.0 / kTwipsPerPixel);
    ChartPicture picture;
    picture.plot = plot;
    picture.points = &table;
    picture.drawing = drawing;
    draw(painter, picture);
    return image;
}

int differingPixels(const QImage& a, const QImage& b) {
    int differ = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            differ += a.pixel(x, y) != b.pixel(x, y);
    return differ;
}

class ChartDrawingTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetUser();
        test::startupDisplaySettings();
    }
};

// Crossing, noisy curves on every slot, so that slots overlap inside pixel columns and the
// order in which their segments are drawn decides the colour of shared pixels.
float noisy(int j, int k) {
    const double wave = 6 * std::sin(j / (40.0 + 13 * k) + k);
    const double noise = ((j * 7919 + k * 104729) % 997) / 997.0 * 3.0;
    return static_cast<float>(20 + wave + noise + (j % 500 == 0 ? 9 : 0));
}

TEST_F(ChartDrawingTest, DecimatedEqualsSegmentBySegment) {
    struct Case {
        const char* name;
        int count;
        int channels;
        QSize pixels;
    };
    const Case cases[] = {
        {"full dataset, four slots", 30001, 4, {513, 510}},
        {"fewer samples than columns", 300, 4, {513, 510}},
        {"about one sample per column", 600, 3, {513, 510}},
        {"a sample every three or four columns", 150, 4, {513, 510}},
        {"a sample every five columns or more", 90, 4, {513, 510}},
        {"tiny canvas", 2000, 2, {37, 23}},
        {"two samples", 2, 1, {513, 510}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::fillDataset(c.count, c.channels, 60, noisy);
        const QImage full =
            drawChart(c.count, c.channels, CurveDrawing::SegmentBySegment, c.pixels);
        const QImage decimated = drawChart(c.count, c.channels, CurveDrawing::Decimated, c.pixels);
        EXPECT_EQ(differingPixels(full, decimated), 0);
        // The curves were really drawn: some pixel of slot 0's colour.
        bool red = false;
        for (int y = 0; y < full.height() && !red; ++y)
            for (int x = 0; x < full.width() && !red; ++x)
                red = full.pixel(x, y) == qRgb(255, 0, 0);
        EXPECT_TRUE(red);
    }
}

TEST_F(ChartDrawingTest, CurvesOutsideTheScaleAreClippedAlike) {
    // Fixed limits far narrower than the data: most of each curve lies outside the plot.
    test::fillDataset(5000, 2, 60, [](int j, int k) {
        return static_cast<float>(20 + 40 * std::sin(j / 30.0 + k) + (j % 1000 == 3 ? 1e7 : 0));
    });
    const std::vector<ChannelScale> scales{channelScale({}, false, 25, 15),
                                           channelScale({}, false, 15, 25)}; // inverted
    constexpr int kMargin = 10;
    const QImage full =
        drawChart(5000, 2, CurveDrawing::SegmentBySegment, {200, 150}, &scales, kMargin);
    const QImage decimated =
        drawChart(5000, 2, CurveDrawing::Decimated, {200, 150}, &scales, kMargin);
    EXPECT_EQ(differingPixels(full, decimated), 0);
    // Nothing is drawn beside the plot.
    int outside = 0;
    for (int y = 0; y < decimated.height(); ++y)
        for (int x = 0; x < decimated.width(); ++x) {
            const bool inPlot =
                x >= kMargin && x < kMargin + 200 && y >= kMargin && y < kMargin + 150;
            outside += !inPlot && decimated.pixel(x, y) != qRgb(0, 0, 0);
        }
    EXPECT_EQ(outside, 0);
}

TEST_F(ChartDrawingTest, GridAndCurveColours) {
    // A flat curve in the middle of an automatic scale: slot 0 red across the plot, the grid
    // grey at the sixteenths, the rest the background.
    test::fillDataset(100, 1, 60, [](int, int) { return 20.0f; });
    const QImage image = drawChart(100, 1, CurveDrawing::Decimated, {161, 161});
    EXPECT_EQ(image.pixel(5, 0), qRgb(200, 200, 200)); // top grid line
    EXPECT_EQ(image.pixel(3, 7), qRgb(255, 255, 255));
    EXPECT_EQ(image.pixel(10, 40), qRgb(200, 200, 200)); // x = 10 is a grid column
    EXPECT_EQ(image.pixel(33, 80), qRgb(255, 0, 0));     // 20 is half-way up the scale
    EXPECT_EQ(image.pixel(160, 80), qRgb(255, 0, 0));
}

} // namespace

namespace {

// The chart of a plot of 7695 x 7650 twips on an image of `pixels` device pixels at a device
// pixel ratio: the painter works in the image's logical pixels, as a widget's does on a
// high-density screen.
QImage drawAtRatio(int count, int channels, QSize pixels, double ratio, CurveDrawing drawing) {
    const UserRecord& u = user();
    std::vector<ChannelWindow> windows;
    std::vector<ChannelScale> scales;
    for (int c = 0; c < channels; ++c) {
        windows.push_back(datasetWindow(u, c, 0, count));
        scales.push_back(channelScaleFor(u, c, windows.back()));
    }
    const QSizeF plot(7695, 7650);
    chart::PointTable table;
    buildPointTable(table, windows, scales, plot.width(), plot.height());
    QImage image(pixels, QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::black);
    QPainter painter(&image);
    painter.scale(pixels.width() / ratio / plot.width(), pixels.height() / ratio / plot.height());
    ChartPicture picture;
    picture.plot = plot;
    picture.points = &table;
    picture.drawing = drawing;
    draw(painter, picture);
    return image;
}

// The curves alone, one device pixel wide, on a transparent image of `pixels` at ratio 1, with
// a column and a row more for the points on the plot's far edges.
QImage curveLayer(int count, int channels, QSize pixels) {
    const UserRecord& u = user();
    std::vector<ChannelWindow> windows;
    std::vector<ChannelScale> scales;
    for (int c = 0; c < channels; ++c) {
        windows.push_back(datasetWindow(u, c, 0, count));
        scales.push_back(channelScaleFor(u, c, windows.back()));
    }
    const QSizeF plot(7695, 7650);
    chart::PointTable table;
    buildPointTable(table, windows, scales, plot.width(), plot.height());
    QImage layer(pixels + QSize(1, 1), QImage::Format_ARGB32_Premultiplied);
    layer.fill(Qt::transparent);
    QPainter painter(&layer);
    painter.scale(pixels.width() / plot.width(), pixels.height() / plot.height());
    // Unclipped at the far edges: a copy one pixel left or up brings those pixels in.
    drawChartCurves(painter,
                    plot + QSizeF(plot.width() / pixels.width(), plot.height() / pixels.height()),
                    table, ChartPicture{}.colours, CurveDrawing::SegmentBySegment);
    return layer;
}

TEST_F(ChartDrawingTest, HighDensityScreensGetCurvesOneLogicalPixelWide) {
    // At a device pixel ratio of 2 the curves keep the detail of device pixels and are two of
    // them wide: the one-pixel picture of twice the pixels, drawn again one pixel left, one
    // up and one left and up, in that order. The grid under them is the one-pixel grid drawn
    // again one pixel right and one down (one left for its last column, which stands at the
    // plot's right edge).
    test::fillDataset(30001, 4, 60, noisy);
    const QSize pixels(1026, 1020);
    const QImage sharp = drawAtRatio(30001, 4, pixels, 2.0, CurveDrawing::Decimated);
    const QImage segments = drawAtRatio(30001, 4, pixels, 2.0, CurveDrawing::SegmentBySegment);

    QImage expected(pixels, QImage::Format_RGB32);
    expected.fill(ChartPicture{}.background);
    {
        QPainter painter(&expected);
        QImage grid(pixels, QImage::Format_ARGB32_Premultiplied);
        grid.fill(Qt::transparent);
        {
            QPainter gridPainter(&grid);
            gridPainter.scale(pixels.width() / 7695.0, pixels.height() / 7650.0);
            drawChartGrid(gridPainter, QSizeF(7695, 7650));
        }
        for (const QPoint shift : {QPoint(0, 0), QPoint(1, 0), QPoint(0, 1)})
            painter.drawImage(shift, grid);
        painter.drawImage(QPoint(pixels.width() - 2, 0),
                          grid.copy(pixels.width() - 1, 0, 1, pixels.height()));
        const QImage layer = curveLayer(30001, 4, pixels);
        for (const QPoint shift : {QPoint(0, 0), QPoint(-1, 0), QPoint(0, -1), QPoint(-1, -1)})
            painter.drawImage(shift, layer);
    }
    EXPECT_EQ(differingPixels(sharp, expected), 0);
    EXPECT_EQ(differingPixels(segments, expected), 0);
}

TEST_F(ChartDrawingTest, GridLinesAreOneLogicalPixelWideAtEveryRatio) {
    // The grid alone: a column between two vertical lines crosses the horizontal lines in
    // `ratio` times the rows it does at ratio 1, a row likewise, and the plot's first row and
    // column are grid lines at every ratio.
    test::fillDataset(2, 1, 60, [](int, int) { return 20.0f; });
    const QRgb grid = toQColor(history::kGridColour).rgb();
    int columnAtOne = 0, rowAtOne = 0;
    for (const int ratio : {1, 2, 3}) {
        SCOPED_TRACE(testing::Message() << "ratio " << ratio);
        const QSize pixels(256 * ratio, 192 * ratio);
        const QImage image = drawAtRatio(0, 0, pixels, ratio, CurveDrawing::Decimated);
        auto gridPixels = [&](QPoint from, QPoint step, int n) {
            int count = 0;
            for (int k = 0; k < n; ++k)
                count += image.pixel(from + k * step) == grid;
            return count;
        };
        // Halfway between the first two lines of the other direction.
        const int column = gridPixels({pixels.width() / 32, 0}, {0, 1}, pixels.height());
        const int row = gridPixels({0, pixels.height() / 32}, {1, 0}, pixels.width());
        if (ratio == 1) {
            columnAtOne = column;
            rowAtOne = row;
            EXPECT_GE(column, 16);
            EXPECT_GE(row, 16);
        }
        EXPECT_EQ(column, ratio * columnAtOne);
        EXPECT_EQ(row, ratio * rowAtOne);
        for (int d = 0; d < ratio; ++d) {
            EXPECT_EQ(image.pixel(d, pixels.height() / 32), grid) << "left edge, column " << d;
            EXPECT_EQ(image.pixel(pixels.width() / 32, d), grid) << "top edge, row " << d;
        }
    }
}

TEST_F(ChartDrawingTest, ACurveIsOneLogicalPixelWideAtEveryRatio) {
    // A level curve across the plot: its rows per device column at each ratio.
    test::fillDataset(200, 1, 60, [](int, int) { return 20.0f; });
    for (const auto& [ratio, rows] : {std::pair{1.0, 1}, std::pair{2.0, 2}, std::pair{3.0, 3}}) {
        for (const CurveDrawing drawing :
             {CurveDrawing::Decimated, CurveDrawing::SegmentBySegment}) {
            SCOPED_TRACE(testing::Message() << "ratio " << ratio << " mode " << int(drawing));
            const QSize pixels(static_cast<int>(300 * ratio), static_cast<int>(240 * ratio));
            const QImage image = drawAtRatio(200, 1, pixels, ratio, drawing);
            const QRgb curve = channelColour(0).rgb();
            for (const int x : {pixels.width() / 3, pixels.width() / 2}) {
                int covered = 0;
                for (int y = 0; y < pixels.height(); ++y)
                    covered += image.pixel(x, y) == curve;
                EXPECT_EQ(covered, rows) << "column " << x;
            }
        }
    }
}

} // namespace

namespace {

// The chart of samples 0 .. count - 1 on an image of a format, the plot `offset` pixels into it,
// under a clip (none when empty), in one mode. Sizes, offset and clip are in logical pixels of
// an image at a device pixel ratio.
QImage drawOnDevice(int count, QImage::Format format, QSize size, QPoint offset, QSize pixels,
                    const QRegion& clip, CurveDrawing drawing,
                    const std::vector<ChannelScale>* fixedScales = nullptr, int ratio = 1) {
    const UserRecord& u = user();
    std::vector<ChannelWindow> windows;
    std::vector<ChannelScale> scales;
    for (int c = 0; c < u.ChannelCount; ++c) {
        windows.push_back(datasetWindow(u, c, 0, count));
        scales.push_back(fixedScales ? (*fixedScales)[c] : channelScaleFor(u, c, windows.back()));
    }
    const QSizeF plot(pixels.width() * kTwipsPerPixel, pixels.height() * kTwipsPerPixel);
    chart::PointTable table;
    buildPointTable(table, windows, scales, plot.width(), plot.height());
    QImage image(size * ratio, format);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::black);
    QPainter painter(&image);
    if (!clip.isEmpty())
        painter.setClipRegion(clip);
    painter.translate(offset);
    painter.scale(1.0 / kTwipsPerPixel, 1.0 / kTwipsPerPixel);
    ChartPicture picture;
    picture.plot = plot;
    picture.points = &table;
    picture.drawing = drawing;
    draw(painter, picture);
    painter.end();
    return image.convertToFormat(QImage::Format_RGB32);
}

TEST_F(ChartDrawingTest, DecimatedEqualsSegmentBySegmentOnEveryDevice) {
    test::fillDataset(30001, 4, 60, noisy);
    // A clip with a hole and a notch, as a window's exposed region can be.
    const QRegion holed = QRegion(0, 0, 600, 560) - QRegion(200, 100, 90, 300) -
                          QRegion(400, 0, 30, 40) - QRegion(5, 300, 1, 1);
    struct Case {
        const char* name;
        QImage::Format format;
        QSize size;
        QPoint offset;
        QRegion clip;
        int ratio = 1;
    };
    const Case cases[] = {
        {"32-bit pixels, plot inside the image", QImage::Format_RGB32, {600, 560}, {31, 17}, {}},
        {"premultiplied pixels", QImage::Format_ARGB32_Premultiplied, {600, 560}, {31, 17}, {}},
        {"24-bit pixels", QImage::Format_RGB888, {600, 560}, {31, 17}, {}},
        {"16-bit pixels", QImage::Format_RGB16, {600, 560}, {31, 17}, {}},
        {"under a clip with holes", QImage::Format_RGB32, {600, 560}, {31, 17}, holed},
        {"24-bit pixels under a clip", QImage::Format_RGB888, {600, 560}, {31, 17}, holed},
        {"plot over the image's edges", QImage::Format_RGB32, {300, 260}, {-40, -30}, {}},
        {"ratio 2", QImage::Format_RGB32, {600, 560}, {31, 17}, {}, 2},
        {"ratio 2, 24-bit pixels under a clip",
         QImage::Format_RGB888,
         {600, 560},
         {31, 17},
         holed,
         2},
        {"ratio 2, plot over the image's edges",
         QImage::Format_RGB32,
         {300, 260},
         {-40, -30},
         {},
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QImage full = drawOnDevice(30001, c.format, c.size, c.offset, {513, 510}, c.clip,
                                         CurveDrawing::SegmentBySegment, nullptr, c.ratio);
        const QImage decimated = drawOnDevice(30001, c.format, c.size, c.offset, {513, 510}, c.clip,
                                              CurveDrawing::Decimated, nullptr, c.ratio);
        EXPECT_EQ(differingPixels(full, decimated), 0);
    }
}

TEST_F(ChartDrawingTest, CurvesBeyondThePlotButOnTheImageAreClippedAlike) {
    // The curves leave a fixed scale by up to a third of the plot's height, and stay on the
    // image around it; at a ratio of 2 the copies of rows just above the plot reach into it.
    test::fillDataset(8000, 2, 60, [](int j, int k) {
        return static_cast<float>(20 + 6 * std::sin(j / 300.0 + k) + (j * 7919 % 997) / 997.0);
    });
    const std::vector<ChannelScale> scales{channelScale({}, false, 24, 16),
                                           channelScale({}, false, 16, 24)}; // inverted
    for (const int ratio : {1, 2}) {
        SCOPED_TRACE(testing::Message() << "ratio " << ratio);
        const QImage full =
            drawOnDevice(8000, QImage::Format_RGB32, {320, 300}, {60, 75}, {200, 150}, {},
                         CurveDrawing::SegmentBySegment, &scales, ratio);
        const QImage decimated =
            drawOnDevice(8000, QImage::Format_RGB32, {320, 300}, {60, 75}, {200, 150}, {},
                         CurveDrawing::Decimated, &scales, ratio);
        EXPECT_EQ(differingPixels(full, decimated), 0);
        int outside = 0;
        for (int y = 0; y < decimated.height(); ++y)
            for (int x = 0; x < decimated.width(); ++x) {
                const bool inPlot =
                    x >= 60 * ratio && x < 260 * ratio && y >= 75 * ratio && y < 225 * ratio;
                outside += !inPlot && decimated.pixel(x, y) != qRgb(0, 0, 0);
            }
        EXPECT_EQ(outside, 0);
    }
}

} // namespace

namespace {

TEST_F(ChartDrawingTest, ACurveJustBelowThePlotShowsItsUpperCopyInTheLastRow) {
    // A level curve half a device pixel below the plot: at a ratio of 2 its copy one pixel up
    // is the plot's last row (device row 449), in both modes.
    test::fillDataset(300, 1, 60, [](int, int) { return 16.0f - 3.75f * 8 / 2250; });
    const std::vector<ChannelScale> scales{channelScale({}, false, 24, 16)};
    const QImage full = drawOnDevice(300, QImage::Format_RGB32, {320, 300}, {60, 75}, {200, 150},
                                     {}, CurveDrawing::SegmentBySegment, &scales, 2);
    const QImage decimated = drawOnDevice(300, QImage::Format_RGB32, {320, 300}, {60, 75},
                                          {200, 150}, {}, CurveDrawing::Decimated, &scales, 2);
    EXPECT_EQ(differingPixels(full, decimated), 0);
    EXPECT_EQ(decimated.pixel(300, 449), channelColour(0).rgb());
    EXPECT_EQ(decimated.pixel(300, 448), ChartPicture{}.background.rgb()) << "the plot above it";
    EXPECT_EQ(decimated.pixel(300, 450), qRgb(0, 0, 0)) << "the image below the plot";
}

} // namespace
