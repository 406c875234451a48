// The live data sheet and warn list of a four-channel recorder with long channel names and a
// CJK one, in a main window of today's screen sizes: titles whole or cut with "…" and their
// tooltip, values whole and right-aligned, rows as tall as their font, the width shared. The
// suite runs again at QT_SCALE_FACTOR=2.
#include "support/core/RecorderTypes.h"
#include "support/ui/LinkFixture.h"
#include "support/ui/SheetCheck.h"

#include "ui/realtime/LiveViews.h"
#include "ui/realtime/frmrealtime.h"

#include <QDir>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTableView>

namespace korvalo::test {
namespace {

struct ScreenSize {
    int width;
    int height;
};

std::string screenName(const ::testing::TestParamInfo<ScreenSize>& screen) {
    return QStringLiteral("%1x%2").arg(screen.param.width).arg(screen.param.height).toStdString();
}

class LiveSheetsAtScreenSizes : public LinkFixture,
                                public ::testing::WithParamInterface<ScreenSize> {};

TEST_P(LiveSheetsAtScreenSizes, SheetAndWarnListRead) {
    setRecorderTypes({recorderTypeWith(recorderType(0).name,
                                       {{"Cold Room Air Temperature", "\u00B0C"},
                                        {"Relative Humidity Near The Loading Door", "%RH"},
                                        {"\u51B7\u85CF\u5BA4\u6E29\u5EA6\u63A2\u5934", "\u00B0C"},
                                        {"Evaporator Coil Probe Temperature", "\u00B0C"}})});
    sim::SimRecorderConfig config;
    config.typeChannels = 4;
    config.channelSwitches = 0x0f;
    m_ports.add(simPath(1), config);
    frmrealtime* window = linkedWindow(0, 0);
    ASSERT_NE(window, nullptr);
    window->stopPollTimer();
    LiveViews& live = *window->liveViews();
    for (int i = 0; i < 3; ++i) {
        QSignalSpy spy(&live, &LiveViews::pollTickDone);
        live.PollTick();
        ASSERT_TRUE(spy.wait(20000));
    }

    const double ratio = m_main->devicePixelRatioF();
    m_main->resize(qRound(GetParam().width / ratio), qRound(GetParam().height / ratio));
    m_main->show();
    for (QMdiSubWindow* sub : m_main->mdiArea()->subWindowList())
        if (sub->widget() == window)
            sub->showMaximized();
    live.SSTab3()->setCurrentIndex(1);
    QCoreApplication::processEvents();
    window->flushLayout();

    for (QTableView* sheet : {live.MSFlG1(), live.MSFlG2()}) {
        SCOPED_TRACE(sheet->objectName().toStdString());
        live.SSTab3()->setCurrentWidget(sheet);
        QCoreApplication::processEvents();
        ASSERT_EQ(sheet->model()->columnCount(), sheet == live.MSFlG1() ? 6 : 7);
        const QStringList faults = sheetFaults(*sheet);
        EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
        // With KORVALO_SCREENSHOT_DIR set, a picture of the main window to look at.
        const QString folder = qEnvironmentVariable("KORVALO_SCREENSHOT_DIR");
        if (!folder.isEmpty())
            m_main->grab().save(QDir(folder).filePath(QStringLiteral("live-%1-%2x%3.png")
                                                          .arg(sheet->objectName())
                                                          .arg(GetParam().width)
                                                          .arg(GetParam().height)));
    }
    EXPECT_GT(live.MSFlG1()->model()->rowCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Screens, LiveSheetsAtScreenSizes,
                         ::testing::Values(ScreenSize{1366, 768}, ScreenSize{1920, 1080},
                                           ScreenSize{3840, 2160}),
                         screenName);

} // namespace
} // namespace korvalo::test
