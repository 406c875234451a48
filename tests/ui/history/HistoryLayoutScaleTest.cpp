#include "WindowFixture.h"
#include "core/state/User.h"
#include "support/ui/ChartButtonCheck.h"
#include "support/ui/TextLayoutCheck.h"

#include "core/history/ChartGeometry.h"
#include "core/layout/LayoutScale.h"
#include "render/chart/ChartPainter.h"
#include "ui/chart/ChartCanvas.h"
#include "ui/text/FitLabel.h"

#include <QApplication>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

#include <algorithm>
#include <cmath>

using namespace korvalo;
using namespace korvalo::history;
using namespace korvalo::chart;
using korvalo::test::HistoryWindowTest;

namespace {

// The frame, in pixels, s times the design (the frames the former uniform scale s was made for).
QSize frameFor(const QWidget& window, double s) {
    // Pixels per twip on this screen: at 96 dpi, 96 / 1440 = 1/15, so 15 twips make one pixel.
    const double perTwip = window.logicalDpiX() / kTwipsPerInch;
    // Rounded up, because a frame cut by a fraction of a pixel could fall just short of the wanted
    // scale and get a smaller one.
    return QSize(static_cast<int>(std::ceil(kWindowDesignWidth * s * perTwip)),
                 static_cast<int>(std::ceil(kWindowDesignHeight * s * perTwip)));
}

class HistoryLayoutScaleTest : public HistoryWindowTest {
protected:
    frmdisplay& loadAt(double s, int count = 400, int channels = 4) {
        frmdisplay& window = load(count, channels);
        window.resize(frameFor(window, s).expandedTo(window.minimumSize()));
        window.flushLayout();
        return window;
    }
    layout::TwipMapper mapper() const { return layout::TwipMapper(m_window->logicalDpiX(), 1.0); }
    // What a frame s times the design grows the layout by.
    QSize growthAt(double s) const {
        const layout::TwipMapper m = mapper();
        const QSize design(m.px(kWindowDesignWidth), m.px(kWindowDesignHeight));
        const QSize extra = frameFor(*m_window, s).expandedTo(m_window->minimumSize()) - design;
        return extra.expandedTo(QSize(0, 0));
    }
    // The page of the chart tab begins below the tab bar: positions on it are measured from
    // the tab control's top.
    int pageTop() const {
        return control<QTabWidget>(QStringLiteral("SSTab1"))->tabBar()->sizeHint().height() + 1;
    }
};

TEST_F(HistoryLayoutScaleTest, FrameSizesGiveTheirGrowth) {
    frmdisplay& window = load(200, 4);
    EXPECT_EQ(window.layoutGrowth(), QSize(0, 0)); // the design's own minimum size
    for (double s : {1.0, 1.5, 2.0, 1.52, 1.0, 0.5}) {
        SCOPED_TRACE(s);
        window.resize(frameFor(window, s).expandedTo(window.minimumSize()));
        window.flushLayout();
        EXPECT_EQ(window.layoutGrowth(), growthAt(s));
    }
    EXPECT_EQ(window.layoutGrowth(), QSize(0, 0));
    // Shrinking back re-lays the design exactly.
    EXPECT_EQ(control<QWidget>(QStringLiteral("Pic1"))->size(),
              mapper().rect(0, 0, 7695, 7650).size());
}

// At the design's frame every control stands at its twips; in larger frames the list keeps
// its width, the tab control and the plot take the growth, the scales and titles stay at the
// plot's edges, the legend and buttons at the right edge, the times and slider at the bottom.
TEST_F(HistoryLayoutScaleTest, ControlsKeepToTheirAnchoredEdges) {
    for (double s : {1.0, 1.5, 2.0}) {
        SCOPED_TRACE(s);
        resetUser();
        test::startupDisplaySettings();
        frmdisplay& window = loadAt(s);
        const QSize growth = growthAt(s);
        ASSERT_EQ(window.layoutGrowth(), growth);
        const layout::TwipMapper m = mapper();
        const ChartFrameGeometry& g = kChartFrame;
        // The legend may widen for its longest text, by up to a quarter of the growth; the
        // plot and everything at its right edge give that up.
        const int legendExtra =
            control(QStringLiteral("Label3(4)"))->width() - m.px(g.legendTextWidth);
        EXPECT_GE(legendExtra, 0);
        EXPECT_LE(legendExtra, growth.width() / 4);
        const int tabGrowth = growth.width();
        const int dx = growth.width() - legendExtra, dy = growth.height();
        const int top = pageTop();
        auto onPage = [&](double left, double t, double w, double h) {
            return m.rect(left, t, w, h).translated(0, -top);
        };
        EXPECT_EQ(
            control<QWidget>(QStringLiteral("lv1"))->geometry(),
            m.rect(kFactListRect.left, kFactListRect.top, kFactListRect.width, kFactListRect.height)
                .adjusted(0, 0, 0, dy));
        EXPECT_EQ(control<QWidget>(QStringLiteral("SSTab1"))->geometry(),
                  m.rect(kTabRect.left, kTabRect.top, kTabRect.width, kTabRect.height)
                      .adjusted(0, 0, tabGrowth, dy));
        auto at = [&](const TwipRect& r) { return onPage(r.left, r.top, r.width, r.height); };
        EXPECT_EQ(control<QWidget>(QStringLiteral("Pic1"))->geometry(),
                  at(g.canvas).adjusted(0, 0, dx, dy));
        EXPECT_EQ(control<QWidget>(QStringLiteral("Slider1"))->geometry(),
                  at(g.slider).adjusted(0, dy, dx, dy));
        test::expectChartButtonBox(
            control<QWidget>(QStringLiteral("cmd(1)")),
            onPage(g.buttonLeft, g.zoomButtonTop[1], g.buttonSize, g.buttonSize).translated(dx, dy),
            s > 1);
        test::expectChartButtonBox(
            control<QWidget>(QStringLiteral("Cmd6")),
            onPage(g.buttonLeft, kTimeButtonTop, g.buttonSize, g.buttonSize).translated(dx, dy),
            s > 1);
        // Slot 1's scale at the plot's right edge; its nine labels share the plot's height. A
        // scale label whose number the desktop's font would cut widens by what it lacks, so
        // its box holds the specified one, keeps its left edge and shows the number whole.
        auto expectScaleBox = [&](const QString& name, const QRect& specified) {
            SCOPED_TRACE(name.toStdString());
            auto* label = control<FitLabel>(name);
            const QRect box = label->geometry();
            EXPECT_TRUE(box.contains(specified));
            EXPECT_EQ(box.left(), specified.left());
            EXPECT_EQ(box.top(), specified.top());
            EXPECT_EQ(box.height(), specified.height());
            EXPECT_FALSE(label->fitted().elided);
        };
        expectScaleBox(QStringLiteral("Label4(13)"),
                       onPage(g.scaleLeft[1], g.outerScaleTop + (g.scaleSpan + m.toTwips(dy)) / 2,
                              g.scaleLabelWidth, g.scaleLabelHeight)
                           .translated(dx, 0));
        expectScaleBox(QStringLiteral("Label4(35)"), // in Pic1
                       m.rect(g.scaleLeft[3], g.scaleLabelTop(g.innerScaleTop, 8),
                              g.scaleLabelWidth + g.innerScaleExtraWidth, g.scaleLabelHeight)
                           .translated(dx, dy));
        // The cursor in the middle, where the time covers no scale label and keeps its top.
        window.Pic1_MouseDown(window.plotSizeTwips().width() / 2);
        EXPECT_EQ(control<QWidget>(QStringLiteral("Label5"))->geometry().topLeft().y(),
                  m.px(g.cursorTime.top) + dy);
        EXPECT_EQ(control<QWidget>(QStringLiteral("Label3(6)"))->geometry(),
                  onPage(g.legendLeft, g.legendTextTop[2], g.legendTextWidth, g.legendTextHeight)
                      .translated(dx, 0)
                      .adjusted(0, 0, legendExtra, 0));
        EXPECT_EQ(control<QWidget>(QStringLiteral("Line1(3)"))->geometry(),
                  onPage(g.legendLeft, g.legendLineY[3] - g.legendLineTwips / 2,
                         g.legendRight - g.legendLeft, g.legendLineTwips)
                      .translated(dx, 0));
        EXPECT_EQ(
            control<QWidget>(QStringLiteral("Label1"))->geometry(),
            onPage(g.windowTimeLeft[0], g.windowTimeTop, g.windowTimeWidth, g.windowTimeHeight)
                .translated(0, dy));
        EXPECT_EQ(
            control<QWidget>(QStringLiteral("Label2"))->geometry(),
            onPage(g.windowTimeLeft[1], g.windowTimeTop, g.windowTimeWidth, g.windowTimeHeight)
                .translated(dx, dy));
        // Lists and sheet keep their designed columns and rows.
        auto* list = control<QTreeWidget>(QStringLiteral("lv1"));
        EXPECT_EQ(list->columnWidth(1), m.px(kFactLabelColumnWidth));
        EXPECT_EQ(list->columnWidth(2), m.px(kFactValueColumnWidth));
        auto* tabs = control<QTabWidget>(QStringLiteral("SSTab1"));
        tabs->setCurrentIndex(1);
        auto* sheet = control<QTableView>(QStringLiteral("MSFlG1"));
        EXPECT_EQ(sheet->columnWidth(1), m.px(kSheetTimeColumnWidth));
        // Rows as designed, or as high as the desktop's font needs.
        EXPECT_GE(sheet->rowHeight(0), m.px(kSheetRowHeight));
        EXPECT_EQ(sheet->rowHeight(399), sheet->rowHeight(0));
        tabs->setCurrentIndex(0);
        // Texts keep the desktop's size at every frame: a larger frame gives room, not type.
        const double desktopPoints = QApplication::font().pointSizeF();
        EXPECT_DOUBLE_EQ(sheet->font().pointSizeF(), desktopPoints);
        EXPECT_DOUBLE_EQ(control(QStringLiteral("Label4(0)"))->font().pointSizeF(), desktopPoints);
        EXPECT_EQ(control<QPushButton>(QStringLiteral("cmd(1)"))->font(), window.font());
        // The plot's twips are its pixels' twips: what the printouts and the cursor rules read.
        EXPECT_NEAR(window.plotSizeTwips().width(), kChartFrame.canvas.width + m.toTwips(dx),
                    window.plot()->twipsPerPixel());
        EXPECT_NEAR(window.plotSizeTwips().height(), kChartFrame.canvas.height + m.toTwips(dy),
                    window.plot()->twipsPerPixel());
    }
}

// A value longer than the list's value column: as designed the list keeps its width; in a
// larger frame it widens for the value, up to 35 % of the window, and the tab control gives
// that up.
TEST_F(HistoryLayoutScaleTest, TheFactListWidensForItsLongestValueInALargerFrame) {
    test::fillDataset(200, 2, 60, {});
    const QString longName =
        QStringLiteral("Cold Room Air Temperature Probe Beside The Loading Door, North Wall");
    user().ChannelInfo[0].Name = longName;
    m_window = std::make_unique<frmdisplay>(m_services);
    m_window->show();
    frmdisplay& window = *m_window;
    auto* list = control<QTreeWidget>(QStringLiteral("lv1"));
    auto* tabs = control<QWidget>(QStringLiteral("SSTab1"));
    const layout::TwipMapper m = mapper();
    const QRect designList =
        m.rect(kFactListRect.left, kFactListRect.top, kFactListRect.width, kFactListRect.height);
    const int designGap = m.px(kTabRect.left) - designList.right();
    const int valueWidth = list->fontMetrics().horizontalAdvance(longName);
    struct Case {
        double s;
        bool widens;
    };
    for (const Case c : {Case{1.0, false}, Case{1.2, true}, Case{3.0, true}}) {
        SCOPED_TRACE(c.s);
        window.resize(frameFor(window, c.s).expandedTo(window.minimumSize()));
        window.flushLayout();
        EXPECT_EQ(list->width() > designList.width(), c.widens);
        EXPECT_LE(list->width(), std::max(designList.width(), qRound(window.width() * 0.35)));
        // The value column is as wide as the list lets it be, the whole value at most; where
        // the list is not held to its share of the window, the whole value shows in it.
        EXPECT_LE(list->columnWidth(2), std::max(m.px(kFactValueColumnWidth), valueWidth + 16));
        if (c.widens && list->width() < qRound(window.width() * 0.35)) {
            EXPECT_LE(list->columnWidth(1) + valueWidth, list->viewport()->width());
        }
        EXPECT_EQ(tabs->x() - list->geometry().right(), designGap);
        EXPECT_EQ(tabs->geometry().right(),
                  m.rect(kTabRect.left, kTabRect.top, kTabRect.width, kTabRect.height).right() +
                      window.layoutGrowth().width());
    }
}

TEST_F(HistoryLayoutScaleTest, WhatThePrintoutsReadDoesNotDependOnTheFrame) {
    struct Seen {
        int32_t start;
        int32_t view;
        std::array<float, 4> max, min;
        QStringList labels;
    };
    auto seen = [&](frmdisplay& window) {
        Seen s{window.start, user().ViewCount, {}, {}, {}};
        for (int c = 0; c < 4; ++c) {
            s.max[c] = user().ChartMax[c];
            s.min[c] = user().ChartMin[c];
        }
        for (int i = 0; i < kScaleLabelCount; ++i)
            s.labels << window.scaleLabelText(i);
        return s;
    };
    frmdisplay& window = loadAt(1.0, 5000);
    user().ViewCount = 700;
    window.slider()->setValue(2100);
    const Seen plain = seen(window);
    for (double s : {1.5, 2.0, 1.0}) {
        SCOPED_TRACE(s);
        window.resize(frameFor(window, s).expandedTo(window.minimumSize()));
        window.flushLayout();
        ASSERT_EQ(window.layoutGrowth(), growthAt(s));
        const Seen now = seen(window);
        EXPECT_EQ(now.start, plain.start);
        EXPECT_EQ(now.view, plain.view);
        EXPECT_EQ(now.max, plain.max);
        EXPECT_EQ(now.min, plain.min);
        EXPECT_EQ(now.labels, plain.labels);
    }
}

TEST_F(HistoryLayoutScaleTest, CursorKeepsItsSampleAcrossFrames) {
    frmdisplay& window = loadAt(1.0, 11);
    window.Pic1_MouseDown(window.plotSizeTwips().width() * 0.3);
    const QString time = labelText(QStringLiteral("Label5"));
    const QString value = labelText(QStringLiteral("Label3(8)"));
    window.resize(frameFor(window, 2.0));
    window.flushLayout();
    EXPECT_EQ(labelText(QStringLiteral("Label5")), time);
    EXPECT_EQ(labelText(QStringLiteral("Label3(8)")), value);
    // The line sits over sample 3 of 10 of the wider plot.
    auto* line = control<QWidget>(QStringLiteral("Line2"));
    EXPECT_NEAR(line->x(), window.plot()->width() * 0.3, 1.0);
    // A press is read in design twips: the far right is still the last sample.
    window.Pic1_MouseDown(window.plotSizeTwips().width());
    EXPECT_EQ(labelText(QStringLiteral("Label5")), user().SampleTime[10]);
}

TEST_F(HistoryLayoutScaleTest, NoTextCutOrOverlappingAtEveryFrame) {
    // The text geometry check at each scale, with values whose scale labels are as wide as
    // they get and channel names as long as recorders carry them.
    test::fillDataset(400, 4, 60, [](int j, int k) { return float(-40 + (j % 160) + k); });
    static const char* const names[] = {"Door Probe Temperature", "Relative Humidity",
                                        "Cold Room Air Temperature", "Evaporator Coil Probe"};
    for (int k = 0; k < 4; ++k) {
        user().ChannelInfo[k].Name = QString::fromUtf8(names[k]);
        user().ChannelInfo[k].Unit = QString::fromUtf8(k == 1 ? "%RH" : "\u00B0C");
    }
    m_window = std::make_unique<frmdisplay>(m_services);
    m_window->show();
    frmdisplay& window = *m_window;
    QWidget* page = window.findChild<QTabWidget*>("SSTab1")->widget(0);
    for (double s : {1.0, 1.5, 2.0}) {
        SCOPED_TRACE(s);
        window.resize(frameFor(window, s).expandedTo(window.minimumSize()));
        window.flushLayout();
        ASSERT_EQ(window.layoutGrowth(), growthAt(s));
        for (double place : {0.0, 0.5, 1.0}) {
            window.Pic1_MouseDown(window.plotSizeTwips().width() * place);
            const QStringList faults = test::textLayoutFaults(*page);
            EXPECT_TRUE(faults.isEmpty()) << "cursor at " << place << ":\n"
                                          << faults.join(u'\n').toStdString();
        }
    }
}

TEST_F(HistoryLayoutScaleTest, ChartInATwiceAsLargeFrameEqualsTheSegmentDrawing) {
    frmdisplay& window = loadAt(2.0, 30001);
    ASSERT_EQ(window.layoutGrowth(), growthAt(2.0));
    ChartCanvas* plot = window.plot();
    const int legendExtra =
        control(QStringLiteral("Label3(4)"))->width() - mapper().px(kChartFrame.legendTextWidth);
    ASSERT_EQ(plot->size(),
              mapper().rect(0, 0, kChartFrame.canvas.width, kChartFrame.canvas.height).size() +
                  growthAt(2.0) - QSize(legendExtra, 0));

    // The canvas without the labels and the cursor line on it, in device pixels (twice the
    // logical ones under QT_SCALE_FACTOR=2): painted alone, and painted in its place in the
    // window (where the painter's device is the window's, offset).
    const double ratio = plot->devicePixelRatioF();
    const QSize devicePixels = plot->size() * ratio;
    const QList<QWidget*> onCanvas = plot->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    for (QWidget* child : onCanvas)
        child->hide();
    QImage alone(devicePixels, QImage::Format_RGB32);
    alone.setDevicePixelRatio(ratio);
    plot->render(&alone, QPoint(), QRegion(), QWidget::DrawWindowBackground);
    std::vector<std::pair<const char*, QImage>> shown{{"alone", alone}};
    // On screen: what the window's backing store received. (The offscreen platform's grab of
    // a scaled screen cuts the window at the screen's size, so only unscaled.)
    if (ratio == 1.0) {
        window.repaint();
        QCoreApplication::processEvents();
        const QPoint at = plot->mapTo(&window, QPoint(0, 0));
        shown.emplace_back("in the window", window.screen()
                                                ->grabWindow(window.winId(), at.x(), at.y(),
                                                             plot->width(), plot->height())
                                                .toImage()
                                                .convertToFormat(QImage::Format_RGB32));
    }
    for (QWidget* child : onCanvas)
        child->show();

    // The same window drawn segment by segment, straight from the dataset.
    const UserRecord& u = user();
    std::vector<ChannelWindow> windows;
    std::vector<ChannelScale> scales;
    for (int c = 0; c < u.ChannelCount; ++c) {
        windows.push_back(datasetWindow(u, c, window.start, u.ViewCount));
        scales.push_back(channelScaleFor(u, c, windows.back()));
    }
    const QSizeF twips = window.plotSizeTwips();
    chart::PointTable table;
    buildPointTable(table, windows, scales, twips.width(), twips.height());
    QImage reference(devicePixels, QImage::Format_RGB32);
    reference.setDevicePixelRatio(ratio);
    QPainter painter(&reference);
    painter.scale(1.0 / plot->twipsPerPixel(), 1.0 / plot->twipsPerPixel());
    ChartPicture picture;
    picture.plot = twips;
    picture.points = &table;
    picture.background = plot->palette().color(QPalette::Base);
    picture.drawing = CurveDrawing::SegmentBySegment;
    draw(painter, picture);
    painter.end();

    for (const auto& [how, image] : shown) {
        SCOPED_TRACE(how);
        ASSERT_EQ(image.size(), reference.size());
        int differ = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                differ += image.pixel(x, y) != reference.pixel(x, y);
        EXPECT_EQ(differ, 0);
        // The picture spans the whole larger canvas: curves reach its right half.
        bool curveOnRight = false;
        for (int y = 0; y < image.height() && !curveOnRight; ++y)
            curveOnRight = image.pixel(image.width() - 3, y) == qRgb(255, 0, 0);
        EXPECT_TRUE(curveOnRight);
    }
}

} // namespace
