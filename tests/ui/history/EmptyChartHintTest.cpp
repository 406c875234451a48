// Before any dataset is loaded the historical chart says how to get one, centred in the plot;
// a loaded dataset's chart shows no such note.
#include "WindowFixture.h"

#include "ui/chart/ChartCanvas.h"

#include <QImage>

#include <gtest/gtest.h>

using namespace korvalo;

namespace {

const QString kHint = QStringLiteral(
    "No data yet: File > Open a data file, or Tool > Link to a recorder and Read Data");

// The box around the pixels of a picture that differ from its top-left corner.
QRect inkBox(const QImage& image) {
    const QRgb background = image.pixel(0, 0);
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != background)
                box |= QRect(x, y, 1, 1);
    return box;
}

class EmptyChartHint : public test::HistoryWindowTest {};

TEST_F(EmptyChartHint, AnEmptyChartShowsTheHintCentred) {
    frmdisplay& window = load(0, 0);
    ChartCanvas* plot = window.plot();
    EXPECT_EQ(plot->emptyHint(), kHint);
    const QImage picture = plot->grab().toImage();
    const QRect ink = inkBox(picture);
    ASSERT_FALSE(ink.isEmpty()) << "the hint is drawn";
    EXPECT_NEAR(ink.center().x(), picture.width() / 2.0, 3);
    EXPECT_NEAR(ink.center().y(), picture.height() / 2.0, 3);
}

TEST_F(EmptyChartHint, ADatasetTakesTheHintAwayAndAnEmptyOneBringsItBack) {
    frmdisplay& window = load(30, 2);
    EXPECT_TRUE(window.plot()->emptyHint().isEmpty());
    test::fillDataset(0, 0);
    window.loadFromDataset();
    EXPECT_EQ(window.plot()->emptyHint(), kHint);
}

} // namespace
