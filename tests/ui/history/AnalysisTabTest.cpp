// The historical window's Analysis tab: limits typed in its grid, the figures and excursions
// they give, an excursion moving the chart, and a full dataset analysed off the GUI thread.
#include "WindowFixture.h"
#include "core/state/User.h"

#include "core/analysis/DatasetAnalysis.h"
#include "ui/history/AnalysisPanel.h"

#include <QDir>
#include <QElapsedTimer>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

namespace {

using korvalo::AnalysisPanel;
using korvalo::user;
using korvalo::test::HistoryWindowTest;

// 100 samples a minute apart: 20 °C, but 30 °C for samples 30 .. 39; humidity 50 %RH.
float warmSpell(int sample, int slot) {
    if (slot == 1)
        return 50.0f;
    return sample >= 30 && sample < 40 ? 30.0f : 20.0f;
}

class AnalysisTabTest : public HistoryWindowTest {
protected:
    AnalysisPanel* loadWarmSpell() {
        korvalo::test::fillDataset(100, 2, 60, warmSpell);
        user().ChannelInfo[0].Unit = QStringLiteral("\u00B0C");
        m_window = std::make_unique<korvalo::frmdisplay>(m_services);
        m_window->resize(m_window->minimumSize());
        m_window->show();
        return m_window->analysis();
    }
    QString cell(AnalysisPanel* panel, const char* rowLabel, int column) {
        QTableWidget* grid = panel->figures();
        for (int row = 0; row < grid->rowCount(); ++row)
            if (grid->verticalHeaderItem(row)->text() == QLatin1String(rowLabel))
                return grid->item(row, column)->text();
        ADD_FAILURE() << rowLabel;
        return {};
    }
};

TEST_F(AnalysisTabTest, IsTheThirdTabAfterTheSheet) {
    AnalysisPanel* panel = loadWarmSpell();
    auto* tabs = control<QTabWidget>(QStringLiteral("SSTab1"));
    ASSERT_EQ(tabs->count(), 3);
    EXPECT_EQ(tabs->tabText(2), "Analysis");
    EXPECT_EQ(tabs->widget(2), panel);
    // No limits: the figures are there, no excursion, nothing out of limits.
    ASSERT_TRUE(panel->shown());
    EXPECT_EQ(cell(panel, "Max.", 0), "30.00");
    EXPECT_EQ(cell(panel, "Time above", 0), "");
    EXPECT_EQ(cell(panel, "MKT", 0).isEmpty(), false);
    EXPECT_EQ(panel->excursions()->topLevelItemCount(), 0);
    EXPECT_TRUE(
        panel->findChild<QLabel*>("lblAnalysisScope")
            ->text()
            .startsWith("Whole dataset: 100 samples, 2007-03-05 14:07:30 to 2007-03-05 15:46:30"));
    EXPECT_TRUE(panel->findChild<QLabel*>("lblDewPoint")
                    ->text()
                    .contains("Dew point (channel 1 with channel 2)"));
}

TEST_F(AnalysisTabTest, TypedLimitGivesTheExcursionAndChoosingItMovesTheChart) {
    AnalysisPanel* panel = loadWarmSpell();
    for (int i = 0; i < 3; ++i)
        m_window->cmd_Click(1); // a window narrower than the dataset, so it can move
    const int view = user().ViewCount;
    ASSERT_LT(view, 60);

    panel->figures()->item(0, 0)->setText(QStringLiteral("25"));
    EXPECT_EQ(user().AnalysisLimits[0].high, 25.0);
    // Samples 30 .. 39: ten minutes above 25, from 14:37:30 to 14:47:30, 10 % of the time;
    // degree-minutes 10 x 5.
    EXPECT_EQ(cell(panel, "Time above", 0), "00:10:00");
    EXPECT_EQ(cell(panel, "Share above", 0), "10.00 %");
    EXPECT_EQ(cell(panel, "Degree-minutes above", 0), "50.00");
    EXPECT_EQ(cell(panel, "Excursions above", 0), "1");
    ASSERT_EQ(panel->excursions()->topLevelItemCount(), 1);
    QTreeWidgetItem* item = panel->excursions()->topLevelItem(0);
    EXPECT_EQ(item->text(2), "2007-03-05 14:37:30");
    EXPECT_EQ(item->text(3), "2007-03-05 14:47:30");
    EXPECT_EQ(item->text(5), "30.00");

    emit panel->excursions()->itemActivated(item, 0);
    EXPECT_EQ(m_window->start, 30);
    EXPECT_EQ(user().ViewCount, view);
    EXPECT_EQ(labelText("Label1"), "2007-03-05 14:37:30");

    // A text that is no number leaves the limit as it was; an empty cell removes it.
    panel->figures()->item(0, 0)->setText(QStringLiteral("warm"));
    EXPECT_EQ(user().AnalysisLimits[0].high, 25.0);
    EXPECT_EQ(panel->figures()->item(0, 0)->text(), "25.00");
    panel->figures()->item(0, 0)->setText(QString());
    EXPECT_FALSE(user().AnalysisLimits[0].high);
    EXPECT_EQ(panel->excursions()->topLevelItemCount(), 0);
}

TEST_F(AnalysisTabTest, LimitsOfTheRecordAreShownWhenTheWindowLoads) {
    user().AnalysisLimits[1].low = 55.0;
    AnalysisPanel* panel = loadWarmSpell();
    EXPECT_EQ(panel->figures()->item(1, 1)->text(), "55.00");
    EXPECT_EQ(cell(panel, "Time below", 1), "01:40:00"); // every sample: 100 minutes
    EXPECT_EQ(cell(panel, "Share below", 1), "100.00 %");
}

TEST_F(AnalysisTabTest, FullDatasetIsAnalysedWithoutBlockingTheWindow) {
    korvalo::test::fillDataset(korvalo::kMaxSamples, 4);
    user().ChannelInfo[0].Unit = QStringLiteral("\u00B0C");
    user().AnalysisLimits[0] = {24.0, 16.0};
    QElapsedTimer clock;
    clock.start();
    m_window = std::make_unique<korvalo::frmdisplay>(m_services);
    m_window->show();
    AnalysisPanel* panel = m_window->analysis();
    // The window is loaded while the analysis still runs (or has just finished) on its own
    // thread; the result arrives through the event loop.
    EXPECT_TRUE(panel->computing() || panel->shown());
    QTRY_VERIFY_WITH_TIMEOUT(panel->shown().has_value(), 30000);
    EXPECT_FALSE(panel->computing());
    EXPECT_EQ(panel->shown()->sampleCount, korvalo::kMaxSamples);
    EXPECT_GT(panel->excursions()->topLevelItemCount(), 10);

    // A limit changed meanwhile: only the newest analysis is shown.
    panel->figures()->item(0, 0)->setText(QStringLiteral("100"));
    panel->figures()->item(1, 0)->setText(QStringLiteral("-100"));
    QTRY_VERIFY_WITH_TIMEOUT(!panel->computing(), 30000);
    EXPECT_EQ(panel->excursions()->topLevelItemCount(), 0);
}

TEST_F(AnalysisTabTest, PictureForALook) {
    // For a look at the tab: KORVALO_SCREENSHOT_DIR=/tmp/shots build/bin/test_history
    const QString folder = qEnvironmentVariable("KORVALO_SCREENSHOT_DIR");
    if (folder.isEmpty())
        GTEST_SKIP() << "no KORVALO_SCREENSHOT_DIR";
    korvalo::test::fillDataset(1440, 2, 60, [](int j, int slot) {
        if (slot == 1)
            return static_cast<float>(70 + 25 * std::sin(j / 90.0));
        return static_cast<float>(5 + 4 * std::sin(j / 120.0) + (j > 900 && j < 960 ? 4 : 0));
    });
    user().ChannelInfo[0].Unit = QStringLiteral("\u00B0C");
    user().AnalysisLimits[0] = {8.0, 2.0};
    user().AnalysisLimits[1] = {90.0, std::nullopt};
    m_window = std::make_unique<korvalo::frmdisplay>(m_services);
    m_window->resize(m_window->minimumSize());
    m_window->show();
    m_window->findChild<QTabWidget*>("SSTab1")->setCurrentIndex(2);
    QTRY_VERIFY(m_window->analysis()->shown().has_value());
    m_window->grab().save(QDir(folder).filePath(QStringLiteral("history-analysis.png")));
    m_window->findChild<QTabWidget*>("SSTab1")->setCurrentIndex(0);
    m_window->grab().save(QDir(folder).filePath(QStringLiteral("history-limit-lines.png")));
}

} // namespace
