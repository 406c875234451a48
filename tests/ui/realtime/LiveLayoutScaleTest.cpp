#include "core/state/User.h"
#include "support/core/HistoryDataset.h"
#include "support/ui/ChartButtonCheck.h"
#include "support/ui/LinkFixture.h"
#include "support/ui/TextLayoutCheck.h"

#include "core/layout/LayoutScale.h"
#include "core/realtime/LiveChartGeometry.h"
#include "render/text/TextFit.h"
#include "ui/chart/ChartCanvas.h"
#include "ui/history/frmdisplay.h"
#include "ui/realtime/LiveViews.h"
#include "ui/realtime/frmrealtime.h"

#include <QDir>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QSlider>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

#include <cmath>

namespace korvalo::test {
namespace {

constexpr int kWaitMs = 20000;

// The real-time window of a linked four-channel recorder with some polled samples, in a main
// window sized so that the real-time window's frame asks for a given layout scale.
class LiveLayoutScale : public LinkFixture {
protected:
    void SetUp() override {
        m_journalSyncToDisk = false;
        LinkFixture::SetUp();
        sim::SimRecorderConfig config;
        config.typeChannels = 4;
        config.channelSwitches = 0x0f;
        m_ports.add(simPath(1), config);
        m_window = linkedWindow(0, 1); // "T-4"
        ASSERT_NE(m_window, nullptr);
        m_window->stopPollTimer();
        m_live = m_window->liveViews();
        for (int i = 0; i < 5; ++i) {
            QSignalSpy spy(m_live, &LiveViews::pollTickDone);
            m_live->PollTick();
            ASSERT_TRUE(spy.wait(kWaitMs));
        }
        // The design at scale 1: the window's frame below which the layout does not shrink.
        m_main->resize(800, 600);
        m_main->show();
        QCoreApplication::processEvents();
        m_window->flushLayout();
        m_chrome = m_main->size() - m_window->size();
        m_designPixels =
            m_window->findChild<QWidget*>(QStringLiteral("RealtimeContent"))->sizeHint();
    }

    // Resizes the main window so that the real-time window's frame is the design times s.
    void frameAt(double s) {
        const QSize frame(static_cast<int>(std::ceil(m_designPixels.width() * s)) + 1,
                          static_cast<int>(std::ceil(m_designPixels.height() * s)) + 1);
        m_main->resize(frame + m_chrome);
        QCoreApplication::processEvents();
        m_window->flushLayout();
    }
    layout::TwipMapper mapper() const { return layout::TwipMapper(m_window->logicalDpiX(), 1.0); }
    template <typename T = QWidget> T* control(const QString& name) const {
        T* found = m_window->findChild<T*>(name);
        EXPECT_NE(found, nullptr) << qPrintable(name);
        return found;
    }

    frmrealtime* m_window = nullptr;
    LiveViews* m_live = nullptr;
    QSize m_chrome;
    QSize m_designPixels;
};

// At the design's frame the chart's controls stand at their twips; a larger frame goes to the
// lower half: the chart page grows by all of it, the upper half keeps its natural size.
TEST_F(LiveLayoutScale, TheLowerHalfTakesWhatTheFrameGrowsBy) {
    const QFont baseFont = m_window->font();
    const QSize plainTitleBox = m_window->Text6()->size();
    const int start = m_live->LiveViewStart;
    const int end = m_live->LiveViewEnd;
    QWidget* upper = control(QStringLiteral("UpperHalf"));
    QWidget* page = control(QStringLiteral("DataGraphPage"));
    frameAt(1.0);
    const QSize designGrowth = m_window->layoutGrowth();
    const QSize upperSize = upper->size();
    const QSize designFrame = m_window->size();
    for (double s : {1.0, 1.5, 2.0}) {
        SCOPED_TRACE(s);
        frameAt(s);
        const QSize growth = m_window->layoutGrowth();
        EXPECT_EQ(growth, page->size() - page->minimumSize());
        EXPECT_EQ(growth - designGrowth, m_window->size() - designFrame);
        EXPECT_EQ(upper->size().height(), upperSize.height());
        EXPECT_EQ(m_window->Text6()->size(), plainTitleBox);
        const int dx = growth.width(), dy = growth.height();
        const layout::TwipMapper m = mapper();
        const chart::ChartFrameGeometry& g = kLiveChartFrame;
        auto rect = [&](const chart::TwipRect& r) {
            return m.rect(r.left, r.top, r.width, r.height);
        };
        EXPECT_EQ(m_live->Pic1()->geometry(), rect(g.canvas).adjusted(0, 0, dx, dy));
        EXPECT_EQ(m_live->Slider1()->geometry(), rect(g.slider).adjusted(0, dy, dx, dy));
        test::expectChartButtonBox(
            control(QStringLiteral("cmd(0)")),
            m.rect(g.buttonLeft, g.zoomButtonTop[0], g.buttonSize, g.buttonSize).translated(dx, dy),
            !growth.isNull());
        EXPECT_EQ(control(QStringLiteral("Label9"))->geometry(),
                  rect(kLiveCaptionRect).translated(dx, 0));
        EXPECT_EQ(m_live->Label3(5)->geometry(),
                  m.rect(g.legendLeft, g.legendTextTop[1], g.legendTextWidth, g.legendTextHeight)
                      .translated(dx, 0));
        // The readout's values stand over its time as designed (the readout as a whole may
        // move up to clear a scale label).
        EXPECT_EQ(m_live->Label7(3)->y() - m_live->Label5()->y(),
                  m.px(kLiveReadoutTop[3]) - m.px(g.cursorTime.top));
        EXPECT_LE(m_live->Label5()->y(), m.px(g.cursorTime.top) + dy);
        EXPECT_EQ(m_live->Label1()->geometry(), m.rect(g.windowTimeLeft[0], g.windowTimeTop,
                                                       g.windowTimeWidth, g.windowTimeHeight)
                                                    .translated(0, dy));
        EXPECT_EQ(page->minimumSize(), QSize(m.px(kLivePageWidth), m.px(kLivePageHeight)));
        EXPECT_GE(m_live->MSFlG1()->columnWidth(1), m.px(kLiveTimeColumnWidth));
        // Texts keep the desktop's size at every frame.
        EXPECT_EQ(m_window->font(), baseFont);
        EXPECT_DOUBLE_EQ(m_live->Label3(0)->font().pointSizeF(), baseFont.pointSizeF());
        // The canvas's twips are its pixels'; the window of samples does not move.
        EXPECT_NEAR(m_live->Pic1()->sizeInTwips().width(), g.canvas.width + m.toTwips(dx),
                    m_live->Pic1()->twipsPerPixel());
        EXPECT_EQ(m_live->LiveViewStart, start);
        EXPECT_EQ(m_live->LiveViewEnd, end);
    }
}

TEST_F(LiveLayoutScale, CursorRulesReadTheCanvasTwipsAtEveryFrame) {
    int leftReadout = 0;
    for (double s : {1.0, 2.0}) {
        SCOPED_TRACE(s);
        frameAt(s);
        const double width = m_live->Pic1()->sizeInTwips().width();
        const double twips = m_live->Pic1()->twipsPerPixel();
        m_live->chartPress(width); // far right: sample 127, readout flipped left of the line
        EXPECT_NEAR(m_live->Label5()->x() * twips, m_live->cursorLineX() - 1417.5, twips);
        m_live->chartPress(0);
        EXPECT_EQ(m_live->Label5()->text(),
                  m_live->MSFlG1()->model()->index(0, 1).data().toString());
        // At the left the readout keeps its place in the design, clear of the inner scale; in
        // a taller canvas it may clear the scale upwards instead of sideways.
        if (s == 1.0)
            leftReadout = m_live->Label5()->x();
        EXPECT_LE(m_live->Label5()->x(), leftReadout);
    }
}

TEST_F(LiveLayoutScale, NoTextCutOrOverlappingAtEveryFrame) {
    m_live->chartPress(0);
    m_live->UpdateLiveCursor();
    QWidget* page = m_window->findChild<QWidget*>(QStringLiteral("DataGraphPage"));
    ASSERT_NE(page, nullptr);
    for (double s : {1.0, 1.5, 2.0}) {
        SCOPED_TRACE(s);
        frameAt(s);
        for (double place : {0.0, 0.5, 1.0}) { // the cursor at the left, the middle, the right
            m_live->chartPress(m_live->Pic1()->sizeInTwips().width() * place);
            const QStringList faults = textLayoutFaults(*page);
            EXPECT_TRUE(faults.isEmpty()) << "cursor at " << place << ":\n"
                                          << faults.join(u'\n').toStdString();
        }
    }
}

// Both windows in a main window of the common screen sizes (3840 x 2160 is 1920 x 1080 at
// QT_SCALE_FACTOR=2): the charts take the room, and every text can be read at 8 pt or more.
TEST_F(LiveLayoutScale, ChartsTakeTheRoomOfCommonScreens) {
    fillDataset(1440, 4, 60, [](int j, int k) { return float(-40 + (j % 160) + k); });
    static const char* const names[] = {"Door Probe Temperature", "Relative Humidity",
                                        "\u51B7\u5E93\u7A7A\u6C14\u6E29\u5EA6",
                                        "Evaporator Coil Probe"};
    for (int k = 0; k < 4; ++k)
        user().ChannelInfo[k].Name = QString::fromUtf8(names[k]);
    frmdisplay* history = m_main->loadHistoryWindow();
    history->loadFromDataset();
    struct Case {
        QSize screen;
        QSize historyPlot; // at least
        QSize livePlot;
    };
    const Case cases[] = {
        {{1366, 768}, {513, 510}, {513, 508}},
        {{1920, 1080}, {900, 700}, {1200, 420}},
    };
    auto check = [&](QWidget& page, const char* which) {
        const std::vector<DrawnText> texts = drawnTexts(page);
        const QStringList faults = textLayoutFaults(texts);
        EXPECT_TRUE(faults.isEmpty()) << which << ":\n" << faults.join(u'\n').toStdString();
        const QStringList small = textsBelow(texts, text::kScreenFitFloorPoints);
        EXPECT_TRUE(small.isEmpty()) << which << ":\n" << small.join(u'\n').toStdString();
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.screen.width() << " x " << c.screen.height());
        m_main->resize(c.screen);
        m_main->showRealtimeCommand();
        QCoreApplication::processEvents();
        m_window->flushLayout();
        EXPECT_GE(m_live->Pic1()->width(), c.livePlot.width());
        EXPECT_GE(m_live->Pic1()->height(), c.livePlot.height());
        m_live->chartPress(m_live->Pic1()->sizeInTwips().width() * 0.5);
        check(*control(QStringLiteral("DataGraphPage")), "real-time chart");
        m_main->showHistoryCommand();
        QCoreApplication::processEvents();
        history->flushLayout();
        EXPECT_GE(history->plot()->width(), c.historyPlot.width());
        EXPECT_GE(history->plot()->height(), c.historyPlot.height());
        history->Pic1_MouseDown(history->plotSizeTwips().width() * 0.5);
        check(*history->findChild<QTabWidget*>(QStringLiteral("SSTab1"))->widget(0),
              "historical chart");
    }
}

// Pictures of both windows filling the screen, four channels each, when a folder is given
// (KORVALO_SCREENSHOT_DIR); run under Xvfb at a screen size, with QT_SCALE_FACTOR if wanted.
TEST_F(LiveLayoutScale, ScreenshotsOfBothWindowsFillingTheScreen) {
    const QString folder = qEnvironmentVariable("KORVALO_SCREENSHOT_DIR");
    if (folder.isEmpty())
        return;
    for (int i = 0; i < 60; ++i) { // a chart line's worth of live samples
        QSignalSpy spy(m_live, &LiveViews::pollTickDone);
        m_live->PollTick();
        ASSERT_TRUE(spy.wait(kWaitMs));
    }
    m_live->chartPress(m_live->Pic1()->sizeInTwips().width() * 0.3); // over polled samples
    fillDataset(1440, 4, 60, [](int j, int k) {
        return static_cast<float>(k == 1 ? 55 + 10 * std::sin(j / 90.0)
                                         : 4 + 3 * k + 2.5 * std::sin(j / (60.0 + 20 * k) + k));
    });
    // Names as long as recorders carry them, one of them Chinese.
    static const char* const names[] = {"Door Probe Temperature", "Relative Humidity",
                                        "\u51B7\u5E93\u7A7A\u6C14\u6E29\u5EA6",
                                        "Evaporator Coil Probe"};
    for (int k = 0; k < 4; ++k)
        user().ChannelInfo[k].Name = QString::fromUtf8(names[k]);
    frmdisplay* history = m_main->loadHistoryWindow();
    history->loadFromDataset();

    const QScreen* screen = m_main->screen();
    m_main->setGeometry(screen->geometry());
    const QString suffix =
        QStringLiteral("-%1x%2%3")
            .arg(screen->geometry().width() * screen->devicePixelRatio())
            .arg(screen->geometry().height() * screen->devicePixelRatio())
            .arg(screen->devicePixelRatio() > 1 ? QStringLiteral("-x2") : QString());
    auto shoot = [&](const QString& name, auto flush) {
        for (int i = 0; i < 5; ++i) {
            QCoreApplication::processEvents();
            QTest::qWait(20);
        }
        flush();
        QCoreApplication::processEvents();
        m_main->grab().save(QDir(folder).filePath(name + suffix + QStringLiteral(".png")));
    };
    m_main->showRealtimeCommand();
    shoot(QStringLiteral("realtime"), [&] { m_window->flushLayout(); });
    fprintf(stderr, "live plot %d x %d\n", m_live->Pic1()->width(), m_live->Pic1()->height());
    m_main->showHistoryCommand();
    history->Pic1_MouseDown(history->plotSizeTwips().width() * 0.4);
    shoot(QStringLiteral("history"), [&] { history->flushLayout(); });
    fprintf(stderr, "historical plot %d x %d\n", history->plot()->width(),
            history->plot()->height());
    // The other tabs of both windows.
    auto* historyTabs = history->findChild<QTabWidget*>(QStringLiteral("SSTab1"));
    for (int tab = 1; tab < historyTabs->count(); ++tab) {
        historyTabs->setCurrentIndex(tab);
        shoot(QStringLiteral("history-tab%1").arg(tab), [] {});
    }
    historyTabs->setCurrentIndex(0);
    m_main->showRealtimeCommand();
    for (int tab = 1; tab < m_live->SSTab3()->count(); ++tab) {
        m_live->SSTab3()->setCurrentIndex(tab);
        shoot(QStringLiteral("realtime-tab%1").arg(tab), [] {});
    }
    m_live->SSTab3()->setCurrentIndex(0);
}

} // namespace
} // namespace korvalo::test
