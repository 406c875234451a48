// Every window with a four-channel recorder on the screen the test runs on: the main window
// fits it, each window's texts can be read, and (with KORVALO_SCREENSHOT_DIR set, for example
// under xvfb-run -s '-screen 0 1366x768x24' with QT_QPA_PLATFORM=xcb) a picture of each
// window and each of its tabs, in the maximised main window, and PDF pages of both printouts
// are written there to be looked at.
#include "support/core/HistoryDataset.h"
#include "support/core/RecorderTypes.h"
#include "support/ui/LinkFixture.h"
#include "support/ui/TextLayoutCheck.h"

#include "core/print/ChartWindow.h"
#include "core/print/ReportLayout.h"
#include "core/state/User.h"
#include "render/print/GraphPage.h"
#include "render/print/PdfOutput.h"
#include "render/print/ReportPage.h"
#include "ui/chart/ChartCanvas.h"
#include "ui/history/frmdisplay.h"
#include "ui/print/Frmprint.h"
#include "ui/print/PrintOperations.h"
#include "ui/print/frmDataView.h"
#include "ui/print/frmGraphView.h"
#include "ui/realtime/LiveViews.h"
#include "ui/realtime/frmrealtime.h"

#include <QDir>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPagedPaintDevice>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>

namespace korvalo::test {
namespace {

class WindowTour : public LinkFixture {
protected:
    void SetUp() override {
        LinkFixture::SetUp();
        m_shots = qEnvironmentVariable("KORVALO_SCREENSHOT_DIR");
        if (!m_shots.isEmpty())
            QDir().mkpath(m_shots);
    }
    void shoot(QWidget& widget, const QString& name) {
        if (m_shots.isEmpty())
            return;
        QTest::qWait(400);
        // Named by the screen's device pixels (a 4K screen at a scale factor of 2 as 3840x2160).
        const QSize screen = widget.screen()->size() * widget.screen()->devicePixelRatio();
        widget.grab().save(QStringLiteral("%1/%2-%3x%4.png")
                               .arg(m_shots, name)
                               .arg(screen.width())
                               .arg(screen.height()));
    }
    void expectReadable(QWidget& widget, const char* what) {
        const QStringList faults = textLayoutFaults(widget);
        EXPECT_TRUE(faults.isEmpty()) << what << ":\n" << faults.join(u'\n').toStdString();
    }
    QString m_shots;
};

TEST_F(WindowTour, EveryWindowWithFourChannelsFitsTheScreenAndReads) {
    const RecorderType type = recorderTypeWith(
        recorderType(0).name,
        {{"Door Probe Temperature", "\u00B0C"},
         {"Relative Humidity", "%RH"},
         {"Cold Room Air Temperature", "\u00B0C"},
         {"\u84B8\u53D1\u5668\u76D8\u7BA1\u63A2\u5934", "\u2103"}}); // evaporator coil probe
    setRecorderTypes({type});
    UserRecord& u = user();
    sim::SimRecorderConfig config;
    config.typeChannels = 4;
    config.channelSwitches = 0x0f;
    m_ports.add(simPath(1), config);

    m_main->show();
    // The main window fits its screen, down to 1366 x 768 (the headless screen is smaller).
    const QSize screen = m_main->screen()->availableGeometry().size().expandedTo(QSize(1366, 768));
    EXPECT_LE(m_main->width(), screen.width());
    EXPECT_LE(m_main->height(), screen.height());
    EXPECT_LE(m_main->minimumSizeHint().width(), screen.width());
    EXPECT_LE(m_main->minimumSizeHint().height(), screen.height());
    if (!m_shots.isEmpty()) // maximised (a bare X server has no window manager to do it)
        m_main->setGeometry(m_main->screen()->availableGeometry());

    frmrealtime* realtime = linkedWindow(0, 0);
    ASSERT_NE(realtime, nullptr);
    realtime->stopPollTimer();
    LiveViews& live = *realtime->liveViews();
    for (int i = 0; i < 6; ++i) {
        QSignalSpy spy(&live, &LiveViews::pollTickDone);
        live.PollTick();
        ASSERT_TRUE(spy.wait(20000));
    }
    live.chartPress(live.Pic1()->sizeInTwips().width() * 0.9); // towards the right

    // The historical window over a four-channel dataset with the same names.
    fillDataset(600, 4, 60, [](int j, int k) { return float(-40 + (j + 7 * k) % 160); });
    for (int k = 0; k < 4; ++k)
        u.ChannelInfo[k] = {QString::number(k + 1), type.channelNames[k], type.channelUnits[k],
                            QString()};
    m_main->unloadHistoryWindow();
    frmdisplay* history = m_main->loadHistoryWindow();
    history->Pic1_MouseDown(history->plotSizeTwips().width() * 0.97);
    QTest::qWait(200);
    expectReadable(*history, "historical window");
    shoot(*m_main, QStringLiteral("main-historical"));
    if (auto* tabs = history->findChild<QTabWidget*>(QStringLiteral("SSTab1"));
        !m_shots.isEmpty()) {
        for (int tab = 1; tab < tabs->count(); ++tab) {
            tabs->setCurrentIndex(tab);
            shoot(*m_main, QStringLiteral("main-historical-%1").arg(tab));
        }
        tabs->setCurrentIndex(0);
    }

    // The real-time window: its content can be reached (it scrolls inside its frame).
    QMdiSubWindow* realtimeSub = nullptr;
    for (QMdiSubWindow* sub : m_main->mdiArea()->subWindowList())
        if (sub->widget() == realtime)
            realtimeSub = sub;
    ASSERT_NE(realtimeSub, nullptr);
    realtimeSub->showMaximized();
    m_main->mdiArea()->setActiveSubWindow(realtimeSub);
    QTest::qWait(200);
    auto* scroll = realtime->findChild<QScrollArea*>(QStringLiteral("RealtimeScroll"));
    ASSERT_NE(scroll, nullptr);
    EXPECT_TRUE(scroll->widgetResizable() || scroll->widget() != nullptr);
    expectReadable(*live.SSTab3()->widget(0), "live chart");
    shoot(*m_main, QStringLiteral("main-realtime"));
    if (scroll->verticalScrollBar()->maximum() > 0) {
        scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
        shoot(*m_main, QStringLiteral("main-realtime-scrolled"));
    }
    if (!m_shots.isEmpty()) {
        for (int tab = 1; tab < live.SSTab3()->count(); ++tab) {
            live.SSTab3()->setCurrentIndex(tab);
            shoot(*m_main, QStringLiteral("main-realtime-%1").arg(tab));
        }
        live.SSTab3()->setCurrentIndex(0);
    }

    const AppServices& services = m_main->services();
    Frmprint printSet(services, m_main.get());
    printSet.show();
    expectReadable(printSet, "Print Set");
    shoot(printSet, QStringLiteral("printset"));
    printSet.hide();

    const ChartSource chart = chartSourceOf(history);
    u.PrintChannel = {0, 1, 1, 1, 1};
    frmDataView report(services, chart);
    report.show();
    QTest::qWait(400);
    expectReadable(report, "report preview");
    shoot(report, QStringLiteral("report-preview"));
    report.hide();
    frmGraphView graph(services, chart);
    graph.show();
    QTest::qWait(400);
    expectReadable(graph, "graph preview");
    shoot(graph, QStringLiteral("graph-preview"));
    graph.hide();

    if (m_shots.isEmpty())
        return;
    print::ReportInput reportInput;
    reportInput.data = &user();
    reportInput.pagination = print::paginateReport(user().ViewCount, user().ChannelCount);
    EXPECT_TRUE(print::writePdf(m_shots + QStringLiteral("/report.pdf"),
                                print::fullPageA4(QPageLayout::Portrait), print::kPdfResolution,
                                QStringLiteral("report"), [&](QPainter& p, QPagedPaintDevice& d) {
                                    return print::drawReportDocument(p, d, reportInput);
                                }));
    print::GraphPageInput graphInput;
    graphInput.data = &user();
    graphInput.chart = chart();
    graphInput.printChannel = {0, 1, 1, 1, 1};
    EXPECT_TRUE(print::writePdf(
        m_shots + QStringLiteral("/graph.pdf"), print::fullPageA4(QPageLayout::Portrait),
        print::kPdfResolution, QStringLiteral("graph"), [&](QPainter& p, QPagedPaintDevice& d) {
            print::drawGraphPage(p, print::CanvasMetrics::of(d), graphInput);
            return true;
        }));
}

} // namespace
} // namespace korvalo::test
