// The graph page printed to PDF and drawn on an image: header, statistics of the chosen
// channels, scale columns, time labels, curves, and where the drawing stops.
#include "PdfPrinter.h"
#include "core/print/GraphLayout.h"
#include "core/print/PrintUnits.h"
#include "core/state/User.h"
#include "render/print/GraphPage.h"
#include "support/core/PdfText.h"
#include "support/core/PrintDataset.h"
#include "support/core/QtPrinters.h"
#include "support/ui/ScriptedDialogs.h"
#include "ui/print/PrintOperations.h"

#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace korvalo;
using korvalo::test::kPositionToleranceMm;
using korvalo::test::PdfText;

namespace {

// Checks the graph page along two paths that both start from graphOf. GraphPrintTest sends the
// input through PrintGraphPage to a PDF and looks up words by their height in millimetres, while
// GraphImageTest calls drawGraphPage on an image and counts pixels of given colours. The input
// points at the shared user record and takes its sample count at the call, so load the dataset
// before calling graphOf. Element k + 1 of printChannel chooses slot k; element 0 stays 0
// throughout these tests.
print::GraphPageInput graphOf(std::array<int16_t, 5> printChannel) {
    print::GraphPageInput input;
    input.data = &user();
    input.chart = print::wholeDatasetChart(user());
    input.chart.viewCount = user().ViewCount;
    input.printChannel = printChannel;
    return input;
}

class GraphPrintTest : public ::testing::Test {
protected:
    void SetUp() override { resetUser(); }

    PdfText print(const print::GraphPageInput& input) {
        // EXPECT and not ASSERT, because a fatal assertion can't be used in a function that
        // returns a value. jobsStarted() then names the job just printed, so a test may print more
        // than once.
        EXPECT_TRUE(PrintGraphPage(test::printServices(m_dialogs, m_printer), nullptr, input));
        return test::readPdfText(m_printer.jobPath(m_printer.jobsStarted()));
    }

    test::ScriptedDialogs m_dialogs;
    test::PdfPrinter m_printer;
};

TEST_F(GraphPrintTest, HeaderAndOnlyTheChosenChannelsStatistics) {
    test::loadPrintDataset(2, 30);
    const print::GraphPageInput input = graphOf({0, 0, 1, 0, 0});
    const PdfText pdf = print(input);
    ASSERT_EQ(pdf.pages, 1);
    const QStringList firstWords{"Title：Cold", "Channels:", "Length:", "Start", "End"};
    for (int row = 1; row <= 5; ++row) {
        const auto words = pdf.row(1, print::graphRowY(row));
        ASSERT_FALSE(words.empty()) << row;
        // Rows count from 1 and the list from 0. "Title：Cold" is a single word because its
        // full-width colon has no space after it.
        EXPECT_EQ(words[0].text, firstWords[row - 1]);
        EXPECT_NEAR(words[0].xMin, 31.7, kPositionToleranceMm);
    }
    // The second word of the "Length:" row is the number of samples loaded above.
    EXPECT_EQ(pdf.row(1, print::graphRowY(3)).at(1).text, QStringLiteral("30"));
    const auto stats = pdf.row(1, print::graphRowY(6));
    ASSERT_GE(stats.size(), 2u);
    // The number is the channel's own, not its place among the printed ones: slot 1 is the sole
    // choice, yet it reads "No.2".
    EXPECT_TRUE(stats[1].text.startsWith(QStringLiteral("No.2,"))) << stats[1].text.toStdString();
    // Statistics begin at row 6 and take one row per chosen channel, so a single choice leaves row
    // 7 blank.
    EXPECT_TRUE(pdf.row(1, print::graphRowY(7)).empty());

    // One scale column at 11 mm: the caption and the chart's nine labels of slot 1.
    const auto caption = pdf.row(1, print::kScaleCaptionY);
    ASSERT_EQ(caption.size(), 2u);
    EXPECT_EQ(caption[0].text, QStringLiteral("Humidity"));
    EXPECT_NEAR(caption[0].xMin, 11.0, kPositionToleranceMm);
    for (int level = 0; level < 9; ++level) {
        const auto label = pdf.row(1, print::scaleLabelY(level));
        ASSERT_FALSE(label.empty()) << level;
        // The column stands in the first place on the page but shows the labels of slot 1. Taking
        // labels by printed place would give those of slot 0.
        EXPECT_EQ(label[0].text, input.chart.scaleLabel(1, level)) << level;
        EXPECT_NEAR(label[0].xMin, 11.0, kPositionToleranceMm);
    }
}

TEST_F(GraphPrintTest, FourChannelsGetFourRowsAndFourScaleColumns) {
    test::loadPrintDataset(4, 30);
    const PdfText pdf = print(graphOf({0, 1, 1, 1, 1}));
    // Written as plain numbers, 5.5 mm apart, so a change to the layout's row spacing is noticed
    // here.
    const double statsY[] = {43.0, 48.5, 54.0, 59.5};
    for (int n = 0; n < 4; ++n) {
        const auto stats = pdf.row(1, statsY[n]);
        ASSERT_GE(stats.size(), 2u) << n;
        EXPECT_TRUE(stats[1].text.startsWith(QStringLiteral("No.%1,").arg(n + 1)));
    }
    const QStringList names{"Temp", "Humidity", "Dew", "Probe"};
    for (int n = 0; n < 4; ++n) {
        // "Humidity %RH" is wider than its 12 mm column: odd channels' captions take the
        // second caption line.
        const auto captions =
            pdf.row(1, n % 2 ? print::kScaleCaptionSecondY : print::kScaleCaptionY);
        // Two captions share each line, channels 0 and 2 on the first and 1 and 3 on the second,
        // so the name is searched for and not taken by index.
        const auto it = std::find_if(captions.begin(), captions.end(),
                                     [&](const test::PdfWord& w) { return w.text == names[n]; });
        ASSERT_NE(it, captions.end()) << n;
        // Columns are 12 mm apart: 11, 23, 35 and 47 mm.
        EXPECT_NEAR(it->xMin, 11.0 + 12.0 * n, kPositionToleranceMm);
    }
}

// The samples that get the five time labels, at quarters of the range 0 to viewCount - 1. For 11
// samples the quarters are 0, 2.5, 5, 7.5 and 10, and the halves go to the even neighbour: 0, 2,
// 5, 8, 10. With 5 samples they are whole already.
struct TimeLabelCase {
    int viewCount;
    std::array<int, 5> positions;
};

// GoogleTest finds this by argument lookup and prints it for a failing case in place of the
// struct's raw bytes.
void PrintTo(const TimeLabelCase& c, std::ostream* os) {
    *os << "V = " << c.viewCount;
}

class GraphTimeLabelTest : public GraphPrintTest,
                           public ::testing::WithParamInterface<TimeLabelCase> {};

TEST_P(GraphTimeLabelTest, LabelsFallOnTheRoundedPositions) {
    const TimeLabelCase c = GetParam();
    test::loadPrintDataset(1, c.viewCount);
    const PdfText pdf = print(graphOf({0, 1, 0, 0, 0}));
    const auto labels = pdf.row(1, print::kTimeLabelY);
    ASSERT_EQ(labels.size(), 10u); // date and time words of five labels
    for (int k = 0; k < 5; ++k) {
        const int p = c.positions[size_t(k)];
        // The time axis runs from 20 to 190 mm and a label starts 11 mm left of its sample. With
        // 11 samples, position 2 lies at 20 + 34 = 54 mm, so its label starts at 43 mm.
        const double x = 20.0 + 170.0 * p / (c.viewCount - 1) - 11.0;
        EXPECT_NEAR(labels[size_t(2 * k)].xMin, x, kPositionToleranceMm) << k;
        // Words come in pairs, date at 2k and time at 2k + 1; joined by a space they must equal
        // the stored sample time.
        EXPECT_EQ(labels[size_t(2 * k)].text + QLatin1Char(' ') + labels[size_t(2 * k + 1)].text,
                  user().SampleTime[size_t(p)]);
    }
}

INSTANTIATE_TEST_SUITE_P(ViewCounts, GraphTimeLabelTest,
                         ::testing::Values(TimeLabelCase{5, {0, 1, 2, 3, 4}},
                                           TimeLabelCase{11, {0, 2, 5, 8, 10}}),
                         [](const auto& instance) {
                             return "V" + std::to_string(instance.param.viewCount);
                         });

TEST_F(GraphPrintTest, LandscapeStretchesTheLayoutButNotTheText) {
    test::loadPrintDataset(1, 5);
    m_printer.setLandscape(true);
    const PdfText pdf = print(graphOf({0, 1, 0, 0, 0}));
    EXPECT_NEAR(pdf.pageWidthMm, 297.0, 0.1);
    // The layout is made for an upright A4 sheet, so turning it widens x by about 1.414 and
    // flattens y to about 0.707. The first time label moves from 9 to about 12.7 mm.
    const double kx = 297.0 / 210.0;
    const double ky = 210.0 / 297.0;
    const auto labels = pdf.row(1, print::kTimeLabelY * ky);
    ASSERT_EQ(labels.size(), 10u);
    EXPECT_NEAR(labels[0].xMin, (20.0 - 11.0) * kx, kPositionToleranceMm);
    // Word 8 is the date of the fifth label, at the right end of the axis.
    EXPECT_NEAR(labels[8].xMin, (190.0 - 11.0) * kx, kPositionToleranceMm);
    const auto title = pdf.row(1, print::graphRowY(1) * ky);
    ASSERT_FALSE(title.empty());
    EXPECT_NEAR(title[0].xMin, 31.7 * kx, kPositionToleranceMm);
    // 10.5 pt is about 3.70 mm, times 1.15 for the line height about 4.26 mm. Text flattened with
    // the page would be about 3.01 mm, outside the 0.6 mm allowed.
    EXPECT_NEAR(title[0].yMax - title[0].yMin, 10.5 * 25.4 / 72 * 1.15, 0.6)
        << "text keeps 10.5 pt";
}

// A printer draws from the corner of its printable area but the layout is stretched to the
// whole sheet, so the margins move the drawing without shrinking it.
TEST_F(GraphPrintTest, APageWithMarginsIsStretchedToItsPaperFromThePrintableCorner) {
    test::loadPrintDataset(1, 5);
    constexpr double kMarginMm = 10.0;
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("margins.pdf"));
    {
        // The painter and then the writer are destroyed at the end of this block, which completes
        // the PDF; it can't be read before that.
        QPdfWriter writer(path);
        writer.setResolution(1200);
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                         QMarginsF(kMarginMm, kMarginMm, kMarginMm, kMarginMm),
                                         QPageLayout::Millimeter));
        QPainter painter(&writer);
        print::drawGraphPage(painter, print::CanvasMetrics::of(writer), graphOf({0, 1, 0, 0, 0}));
    }
    const PdfText pdf = test::readPdfText(path);
    const auto title = pdf.row(1, kMarginMm + print::graphRowY(1));
    ASSERT_FALSE(title.empty());
    // Moved without shrinking, the title starts at 41.7 mm. Fitted into the 190 mm between the
    // margins it would start near 38.7 mm.
    EXPECT_NEAR(title[0].xMin, kMarginMm + 31.7, kPositionToleranceMm);
    const auto labels = pdf.row(1, kMarginMm + print::kTimeLabelY);
    // Date and time of five labels; the last one's box ends at the printable area's edge, so
    // its time may be cut away.
    ASSERT_GE(labels.size(), 9u);
    EXPECT_NEAR(labels[0].xMin, kMarginMm + 20.0 - 11.0, kPositionToleranceMm);
    EXPECT_NEAR(labels[8].xMin, kMarginMm + 190.0 - 11.0, kPositionToleranceMm);
    EXPECT_LE(labels.back().xMax, 210.0 - kMarginMm);
}

TEST_F(GraphPrintTest, ASingleSampleStopsBeforeTheTimeAxis) {
    // With one sample viewCount - 1 is zero, and a time label's position is a division by it, so
    // no time axis can be placed.
    test::loadPrintDataset(1, 1);
    const PdfText pdf = print(graphOf({0, 1, 0, 0, 0}));
    EXPECT_FALSE(pdf.row(1, print::graphRowY(6)).empty()) << "statistics are drawn";
    EXPECT_FALSE(pdf.row(1, print::kScaleCaptionY).empty()) << "scales are drawn";
    EXPECT_TRUE(pdf.row(1, print::kTimeLabelY).empty()) << "no time labels";
}

// The page drawn on an image at 10 pixels per millimetre.
class GraphImageTest : public ::testing::Test {
protected:
    void SetUp() override { resetUser(); }

    QImage draw(const print::GraphPageInput& input) {
        QImage image(2100, 2970, QImage::Format_RGB32);
        // 10000 dots per metre are 10 per millimetre, which makes 2100 by 2970 pixels an A4 sheet.
        // CanvasMetrics::of has just the image to measure, so size and density must agree.
        image.setDotsPerMeterX(10000);
        image.setDotsPerMeterY(10000);
        // A new QImage holds undefined pixels, which could otherwise be counted as drawn colours.
        image.fill(Qt::white);
        QPainter painter(&image);
        print::drawGraphPage(painter, print::CanvasMetrics::of(image), input);
        return image;
    }

    // The pixel row between two heights (mm) holding most pixels of a colour between x 25 and
    // 185 mm, and how many it holds; the image has 10 pixels per layout millimetre.
    struct Row {
        int y = -1;
        int count = 0;
    };
    // Both end rows are searched, and on a tie the upper row stays. If no pixel matches exactly, y
    // is -1 and count 0. A row holds at most 1600 counted pixels, so the tests' limit of 1500
    // means a nearly unbroken line.
    static Row busiestRow(const QImage& image, double fromMm, double toMm, QColor colour) {
        Row best;
        for (int y = int(fromMm * 10); y <= int(toMm * 10); ++y) {
            int count = 0;
            for (int x = 250; x < 1850; ++x)
                count += image.pixelColor(x, y) == colour;
            if (count > best.count)
                best = {y, count};
        }
        return best;
    }
};

TEST_F(GraphImageTest, CurvesAtTheScaleEndsLieOnTheFrameWithTheirSlotOffset) {
    test::loadPrintDataset(3, 200);
    UserRecord& data = user();
    for (int j = 0; j < 200; ++j) {
        // Slot 0 lies at its maximum, slot 1 halfway and slot 2 at its minimum, so the curves are
        // level lines at known heights.
        data.SampleValue[size_t(j)][0] = data.ChartMax[0];
        data.SampleValue[size_t(j)][1] = 0.5f * (data.ChartMax[1] + data.ChartMin[1]);
        data.SampleValue[size_t(j)][2] = data.ChartMin[2];
    }
    print::GraphPageInput input = graphOf({0, 1, 0, 1, 0});
    // The chart must use the same ranges as the samples, or the curves would not meet the ends of
    // the scale.
    input.chart.chartMax = data.ChartMax;
    input.chart.chartMin = data.ChartMin;
    const QImage image = draw(input);
    const Row red = busiestRow(image, 74, 76, QColor(255, 0, 0));
    EXPECT_GT(red.count, 1500);
    EXPECT_NEAR(red.y, 750, 1);
    const Row frame = busiestRow(image, 264, 266, Qt::black);
    const Row cyan = busiestRow(image, 264, 266, QColor(0, 192, 192));
    EXPECT_GT(frame.count, 1500) << "the frame's bottom line";
    EXPECT_GT(cyan.count, 1500);
    // Measured from the frame line found in the same image, so rounding of the frame's own
    // position doesn't matter; 0.2 mm are 2 pixels.
    EXPECT_NEAR(cyan.y - frame.y, 2, 1) << "slot 2 lies 0.2 mm below its scale's bottom";
    // The band leaves out the frame lines at 75 and 265 mm. Slot 1's samples lie halfway, so a
    // blue curve drawn by mistake would appear near 170 mm, well inside it.
    EXPECT_EQ(busiestRow(image, 76, 264, QColor(0, 0, 255)).count, 0) << "slot 1 was not chosen";
}

TEST_F(GraphImageTest, AScaleWithoutHeightStopsBeforeTheCurves) {
    test::loadPrintDataset(2, 50);
    print::GraphPageInput input = graphOf({0, 1, 0, 0, 0});
    // Slot 1 is not printed, but its scale is still computed and has no height.
    input.chart.chartMax[1] = input.chart.chartMin[1] = 50.0f;
    const QImage image = draw(input);
    int red = 0;
    int grey = 0;
    // Covers the plot, 75 to 265 mm down and 20 to 190 mm across, starting one pixel right of its
    // left edge. One pixel in nine is looked at, so the counts are samples and not totals.
    for (int y = 750; y < 2650; y += 3)
        for (int x = 201; x < 1900; x += 3) {
            red += image.pixelColor(x, y) == QColor(255, 0, 0);
            grey += image.pixelColor(x, y) == QColor(128, 128, 128);
        }
    EXPECT_EQ(red, 0);
    // Without this check a page that stayed blank would pass as well, since it has no red either.
    EXPECT_GT(grey, 0) << "the grid before the curves is drawn";
}

} // namespace

namespace {

// Pixels of a colour in row y between x0 and x1 (exclusive), give or take one in each channel.
int pixelsLike(const QImage& image, int y, int x0, int x1, QColor colour) {
    int count = 0;
    for (int x = x0; x < x1; ++x) {
        const QColor c = image.pixelColor(x, y);
        // Blending can round a channel up or down, so an exact comparison could miss the mixed
        // colour.
        count += std::abs(c.red() - colour.red()) <= 1 &&
                 std::abs(c.green() - colour.green()) <= 1 &&
                 std::abs(c.blue() - colour.blue()) <= 1;
    }
    return count;
}

TEST_F(GraphImageTest, ScaleNumbersInsideThePlotAreBackedByThePaper) {
    test::loadPrintDataset(2, 200);
    // Slot 0 level, 2 mm above the line of level 4, through the numbers of the second printed
    // scale column, which stands inside the plot.
    const double curveMm = print::levelY(4) - 2.0;
    print::GraphPageInput input = graphOf({0, 1, 1, 0, 0});
    // A range of 0 to 8 over the eight steps between nine labels makes one unit one level, so a
    // value of 4 lies on level 4.
    input.chart.chartMax[0] = 8.0f;
    input.chart.chartMin[0] = 0.0f;
    // Turns 2 mm into scale units. Eight steps over the plot's 190 mm are 23.75 mm each, so the
    // value is about 4.084. It lies above the level because larger values are drawn higher.
    const float value = static_cast<float>(4 + 2.0 / print::kLevelStep);
    for (int j = 0; j < 200; ++j)
        user().SampleValue[size_t(j)][0] = value;
    const QImage image = draw(input);
    const QColor red(255, 0, 0);
    const Row curve = busiestRow(image, curveMm - 1, curveMm + 1, red);
    ASSERT_GT(curve.count, 1000) << "the curve away from the numbers";
    // The row is taken from the image and not computed from curveMm, so the checks below read the
    // very row the curve was drawn on.
    const int row = curve.y;
    const int numberLeft = int(print::scaleColumnX(1) * 10);
    const QColor backed(255, 204, 204); // 80 % white over red
    EXPECT_EQ(pixelsLike(image, row, numberLeft, numberLeft + 40, red), 0);
    // Backed pixels show that the curve does pass under the numbers and is lightened there. The
    // absence of pure red alone would also hold if the curve were missing at this spot.
    EXPECT_GT(pixelsLike(image, row, numberLeft, numberLeft + 40, backed), 3);
    EXPECT_EQ(
        pixelsLike(image, row, int(print::kPlotLeft * 10) - 30, int(print::kPlotLeft * 10), backed),
        0)
        << "no backing left of the plot";
}

} // namespace
