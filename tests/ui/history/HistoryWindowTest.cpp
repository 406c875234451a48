/*
 * Drives the historical data window through its slider, zoom, cursor and date handlers and checks
 * what its list, sheet, scales and labels then show. A test fills the shared user() state, by load
 * or fillDataset, and the window takes its samples, times and channels from there. The visible
 * part of the chart is user().ViewCount samples beginning at window.start: zooming changes the
 * first, the slider the second. Some tests write ViewCount or limits straight into user(), which
 * shows only after RedrawHistoryChart or a handler that redraws. As user() is shared, the looping
 * tests reset it and restore the startup settings before each dataset.
 */
#include "WindowFixture.h"
#include "core/state/User.h"

#include "core/history/ChartGeometry.h"
#include "ui/chart/ChartCanvas.h"
#include "ui/history/HistorySheetModel.h"
#include "ui/history/frmdate.h"
#include "ui/text/FitLabel.h"

#include <QImage>
#include <QTabWidget>
#include <QTableView>
#include <QtMath>

#include <limits>

using namespace korvalo;
using korvalo::test::HistoryWindowTest;

namespace {

TEST_F(HistoryWindowTest, LoadFillsListSheetAndChartBySampleCount) {
    struct Case {
        int count;
        int listRows;
        int gridRows;
        int gridColumns;
        bool chartDrawn;
    };
    // With four channels the list has 7 + 6 * 4 = 31 rows, and the sheet has 2 + 4 = 6 columns and
    // one header row above the samples, so 30001 samples give 30002 rows. An empty dataset has not
    // even the header. A curve needs two samples, so one sample fills the list and sheet but draws
    // no chart.
    const Case cases[] = {
        {0, 0, 0, 0, false},
        {1, 31, 2, 6, false},
        {2, 31, 3, 6, true},
        {30001, 31, 30002, 6, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        resetUser();
        test::startupDisplaySettings();
        frmdisplay& window = load(c.count, 4);
        EXPECT_EQ(window.windowTitle(), "Historical Data");
        auto* list = control<QTreeWidget>(QStringLiteral("lv1"));
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->topLevelItemCount(), c.listRows);
        EXPECT_EQ(window.sheet().gridRows(), c.gridRows);
        EXPECT_EQ(window.sheet().gridColumns(), c.gridColumns);
        EXPECT_EQ(window.plot()->hasPicture(), c.chartDrawn);
        // A freshly loaded chart shows the whole dataset, so its end labels carry the first and
        // last sample times.
        if (c.count >= 2) {
            EXPECT_EQ(window.slider()->maximum(), c.count - 1);
            EXPECT_EQ(user().ViewCount, c.count);
            EXPECT_EQ(labelText("Label1"), user().SampleTime[0]);
            EXPECT_EQ(labelText("Label2"), user().SampleTime[c.count - 1]);
        }
        if (c.count >= 1) {
            EXPECT_EQ(list->topLevelItem(0)->text(0), "");
            EXPECT_EQ(list->topLevelItem(0)->text(1), "Title");
            EXPECT_EQ(list->topLevelItem(30)->text(1), "Average");
        }
    }
}

TEST_F(HistoryWindowTest, SheetHeaderAndRows) {
    frmdisplay& window = load(3, 2, [](int j, int k) { return k == 0 ? 21.456f + j : 7.0f; });
    const HistorySheetModel& sheet = window.sheet();
    const QStringList header{"Number", "Time", "Temperature(C)", "Humidity(%RH)"};
    for (int c = 0; c < 4; ++c)
        EXPECT_EQ(sheet.textMatrix(0, c), header[c]);
    // Row 0 of textMatrix is the header, so sample j is in row j + 1: row 3 holds 21.456 + 2 =
    // 23.456, shown as 23.46.
    EXPECT_EQ(sheet.textMatrix(1, 0), " 1");
    EXPECT_EQ(sheet.textMatrix(3, 0), " 3");
    EXPECT_EQ(sheet.textMatrix(1, 1), "2007-03-05 14:07:30");
    EXPECT_EQ(sheet.textMatrix(2, 1), "2007-03-05 14:08:30");
    EXPECT_EQ(sheet.textMatrix(1, 2), "21.46");
    EXPECT_EQ(sheet.textMatrix(3, 2), "23.46");
    EXPECT_EQ(sheet.textMatrix(2, 3), "7.00");
    // The view shows the same texts under the header.
    auto* view = control<QTableView>(QStringLiteral("MSFlG1"));
    ASSERT_NE(view, nullptr);
    // The view's model keeps the header apart from the rows, so its row 0 is textMatrix row 1.
    EXPECT_EQ(view->model()->index(0, 2).data().toString(), "21.46");
    EXPECT_EQ(view->model()->headerData(3, Qt::Horizontal).toString(), "Humidity(%RH)");
    // Column widths are given in twips, 1440 to the inch: at 96 dpi, 2000 twips become 133 pixels.
    EXPECT_EQ(view->columnWidth(1), qRound(2000 * view->logicalDpiX() / 1440.0));
    auto* tabs = control<QTabWidget>(QStringLiteral("SSTab1"));
    EXPECT_EQ(tabs->tabText(0), "Data Graph");
    EXPECT_EQ(tabs->tabText(1), "Data Sheet");
}

TEST_F(HistoryWindowTest, ThreeChannelsShowTheInnerLeftScaleOnly) {
    load(50, 3);
    for (int index = 0; index < 36; ++index) {
        // Each slot owns nine scale labels in a row of indexes, so three channels show 0 to 26,
        // and slot 2 begins at 18.
        QLabel* label = control(QStringLiteral("Label4(%1)").arg(index));
        EXPECT_EQ(label->isVisible(), index < 27) << index;
    }
    EXPECT_EQ(labelText("Label3(2)"), "Dew Point C");
    EXPECT_EQ(labelText("Label3(6)"), "Dew Point C");
    EXPECT_FALSE(control(QStringLiteral("Label3(3)"))->isVisible());
    EXPECT_FALSE(control<QWidget>(QStringLiteral("Line1(3)"))->isVisible());
    EXPECT_TRUE(control<QWidget>(QStringLiteral("Line1(2)"))->isVisible());
    // Slot 2's labels sit inside the plot.
    EXPECT_EQ(control(QStringLiteral("Label4(18)"))->parentWidget()->objectName(), "Pic1");
}

TEST_F(HistoryWindowTest, ScalesLeftForThePrintouts) {
    load(100, 2, [](int, int k) { return k == 0 ? 20.0f : 55.0f; });
    // A flat curve gets 5 units of room on either side, 15 to 25 around 20. Nine labels from the
    // top down make eight steps of 10 / 8 = 1.25, so the second reads 23.75.
    EXPECT_EQ(scaleText(0), "25.00");
    EXPECT_EQ(scaleText(1), "23.75");
    EXPECT_EQ(scaleText(8), "15.00");
    EXPECT_EQ(scaleText(9), "60.00");
    EXPECT_EQ(scaleText(17), "50.00");
    EXPECT_FLOAT_EQ(user().ChartMax[0], 25);
    EXPECT_FLOAT_EQ(user().ChartMin[0], 15);
    EXPECT_FLOAT_EQ(user().ChartMax[1], 60);
    EXPECT_FLOAT_EQ(user().ChartMin[1], 50);
}

TEST_F(HistoryWindowTest, ZoomAndSliderMoveTheWindow) {
    frmdisplay& window = load(30001, 4);
    user().ViewCount = 128;
    window.cmd_Click(1);
    // Zooming in keeps four fifths of the samples: 128 * 0.8 = 102.4 gives 102. Zooming out
    // divides again, and 102 / 0.8 = 127.5 comes back as 128, so rounding loses nothing here.
    EXPECT_EQ(user().ViewCount, 102);
    window.cmd_Click(0);
    EXPECT_EQ(user().ViewCount, 128);
    EXPECT_EQ(window.start, 0);
    EXPECT_EQ(labelText("Label2"), user().SampleTime[127]);

    window.slider()->setValue(window.slider()->maximum()); // redraws as the operator drags
    // The last possible window starts at 29873 and ends on sample 29873 + 127 = 30000, so it stays
    // full instead of running past the data.
    EXPECT_EQ(window.start, 30001 - 128);
    EXPECT_EQ(labelText("Label1"), user().SampleTime[30001 - 128]);
    EXPECT_EQ(labelText("Label2"), user().SampleTime[30000]);

    window.slider()->setValue(15000);
    EXPECT_EQ(window.start, 15000);
}

TEST_F(HistoryWindowTest, ChartFollowsTheThumbWhileDragged) {
    frmdisplay& window = load(1000, 2);
    // With all 1000 samples in view the window would have no room to move; 100 leaves starts from
    // 0 to 900.
    user().ViewCount = 100;
    window.RedrawHistoryChart();
    QSlider* slider = window.slider();
    slider->setSliderDown(true); // the operator holds the thumb
    // Qt emits sliderMoved only while the slider is down, so this takes the path of a real drag,
    // which setValue alone does not.
    slider->setSliderPosition(500);
    EXPECT_EQ(window.start, 500);
    EXPECT_EQ(labelText("Label1"), user().SampleTime[500]);
    slider->setSliderPosition(slider->maximum());
    EXPECT_EQ(window.start, 900);
    // On release Qt applies a position that differs from the slider's value; the chart must not
    // jump then.
    slider->setSliderDown(false);
    EXPECT_EQ(window.start, 900);
}

// Files may hold any float and any text; the window shows them without crashing.
TEST_F(HistoryWindowTest, OddButReadableDatasetsLoadAndRedraw) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float big = std::numeric_limits<float>::max();
    struct Case {
        const char* name;
        int count;
        int channels;
        std::function<float(int, int)> value;
        bool badTimes;
    };
    const Case cases[] = {
        {"no channels", 50, 0, {}, false},
        {"not a number", 50, 2, [=](int j, int k) { return j == 7 || k == 1 ? nan : 20.0f; },
         false},
        {"infinities", 50, 2, [=](int j, int) { return j % 2 ? inf : -inf; }, false},
        {"largest floats", 50, 4, [=](int j, int k) { return (j + k) % 2 ? big : -big; }, false},
        {"time texts that are no times", 50, 1, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        resetUser();
        test::startupDisplaySettings();
        test::fillDataset(c.count, c.channels, 60, c.value);
        // The times are replaced before the window is built, so that its first load already meets
        // them; odd samples get a null string, even ones a text with quotes.
        if (c.badTimes)
            for (int j = 0; j < c.count; ++j)
                user().SampleTime[j] = j % 2 ? QString() : QStringLiteral("x\"\"");
        m_window = std::make_unique<frmdisplay>(m_services);
        frmdisplay& window = *m_window;
        window.resize(window.minimumSize());
        window.show();
        EXPECT_EQ(window.findChild<QTreeWidget*>("lv1")->topLevelItemCount(), 7 + 6 * c.channels);
        window.cmd_Click(1);
        window.slider()->setValue(window.slider()->maximum());
        window.Pic1_MouseDown(window.plotSizeTwips().width());
        // Grabbing paints the plot at once, so the curve drawing also runs on these values.
        window.plot()->grab();
        frmdate dialog(window);
        dialog.Command1_Click();
        // Whatever the data, the visible window keeps at least two samples and ends within the
        // dataset.
        EXPECT_GE(user().ViewCount, 2);
        EXPECT_LE(window.start + user().ViewCount, c.count);
    }
}

TEST_F(HistoryWindowTest, ZoomOutAtFullWidthDoesNotRedraw) {
    frmdisplay& window = load(100, 1);
    const QString top = scaleText(0);
    // Changing the setting without a redraw makes any redraw visible: the top label keeps its old
    // text after the zoom out and turns to 120.00 only after the zoom in.
    user().LimitAuto[0] = 0; // a redraw would now show the fixed limits
    window.cmd_Click(0);
    EXPECT_EQ(scaleText(0), top);
    window.cmd_Click(1);
    EXPECT_EQ(user().ViewCount, 80);
    EXPECT_EQ(scaleText(0), "120.00");
}

TEST_F(HistoryWindowTest, CursorSnapsAndReadsOut) {
    frmdisplay& window = load(11, 2, [](int j, int k) { return k == 0 ? 20.5f + j : 40.0f - j; });
    const double width = window.plotSizeTwips().width();
    const double twipsPerPixel = window.plot()->twipsPerPixel();
    auto* time = control(QStringLiteral("Label5"));

    // Far right: the last sample, time label to the left of the line.
    window.Pic1_MouseDown(width);
    // Eleven samples make ten intervals, so sample i lies at width * i / 10 and the right edge is
    // sample 10, reading 20.5 + 10 and 40 - 10.
    EXPECT_DOUBLE_EQ(window.cursorX(), width);
    EXPECT_EQ(labelText("Label3(8)"), "30.5");
    EXPECT_EQ(labelText("Label3(9)"), "30");
    EXPECT_EQ(time->text(), user().SampleTime[10]);
    // Its specified place, unless its text (in the desktop's font) would leave the plot.
    const double textRight = static_cast<FitLabel*>(time)->drawnTextRect().right();
    // The smaller of the two places wins, and rounding down keeps the text's right end from
    // passing the edge by part of a pixel.
    EXPECT_EQ(time->x(), qMin(qRound((width - 1530.9) / twipsPerPixel),
                              qFloor(window.plot()->width() - textRight)));

    // Between samples 3 and 4, nearer to 3: snaps onto sample 3.
    window.Pic1_MouseDown(width * 0.33);
    // 0.33 of the width is 3.3 intervals, which rounds to sample 3.
    EXPECT_DOUBLE_EQ(window.cursorX(), width * 3 / 10);
    EXPECT_EQ(labelText("Label3(8)"), "23.5");
    EXPECT_EQ(time->text(), user().SampleTime[3]);
    EXPECT_EQ(time->x(), qRound(width * 3 / 10 / twipsPerPixel));
    const int lineX = qRound(width * 3 / 10 / twipsPerPixel);
    EXPECT_EQ(control<QWidget>(QStringLiteral("Line2"))->x(), lineX);
    // The cursor line shows on the plot (black over the grid and curves).
    const QImage plot = window.plot()->grab().toImage();
    EXPECT_EQ(plot.pixel(lineX, plot.height() / 3), qRgb(0, 0, 0));
    EXPECT_NE(plot.pixel(lineX + 2, plot.height() / 3), qRgb(0, 0, 0));

    // The cursor keeps its place over a redraw; the readout follows the new window.
    window.slider()->setValue(window.slider()->maximum());
    // The slider is already at its end, so the redraw with five samples starts at 11 - 5 = 6. The
    // cursor stays at 3/10 of the width, now 0.3 * 4 = 1.2 intervals, which is nearest to sample 6
    // + 1 = 7, reading 27.5.
    user().ViewCount = 5;
    window.RedrawHistoryChart(); // window 6 .. 10, the cursor's place is sample 1 of it
    EXPECT_EQ(labelText("Label3(8)"), "27.5");
}

TEST_F(HistoryWindowTest, ClickWithoutChartDoesNothing) {
    // One sample draws no chart, so there is nothing to snap to and the cursor and time label keep
    // their initial state.
    frmdisplay& window = load(1, 1);
    window.Pic1_MouseDown(3000);
    EXPECT_DOUBLE_EQ(window.cursorX(), 0);
    EXPECT_EQ(labelText("Label5"), "");
}

} // namespace
