// The Analysis tab's review: the profile a dataset is judged by (bound in profiles.conf,
// chosen, or Custom), the verdict badge, the analysed range (From..To, a Shift-drag on the
// chart, the chart window) and a profiles file that cannot be used.
#include "WindowFixture.h"
#include "core/state/User.h"

#include "core/files/DataFile.h"
#include "core/history/ChartGeometry.h"
#include "ui/chart/ChartCanvas.h"
#include "ui/files/FileCommands.h"
#include "ui/history/AnalysisPanel.h"
#include "ui/history/DailyFiguresView.h"
#include "ui/history/RangeChooser.h"
#include "ui/shell/frmmdi.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

namespace korvalo::test {
namespace {

// 100 samples a minute apart from 2007-03-05 14:07:30: 20 °C, but 30 °C for samples 30 .. 39
// (ten minutes); humidity 50 %RH.
float warmSpell(int sample, int slot) {
    if (slot == 1)
        return 50.0f;
    // The range is half open: sample 30 is taken at 14:37:30 and sample 39 at 14:46:30. Each
    // sample stands for the minute that follows it, so the spell ends at 14:47:30, and ten samples
    // make ten minutes.
    return sample >= 30 && sample < 40 ? 30.0f : 20.0f;
}

// fillDataset's recorder is "TH-4" titled "Cold store 3": bound to "Warm 5".
const char* const kProfiles = R"(
[profile Warm 10]
ch1_high1 = 25.00
ch1_high1_allowance = single 10

[profile Warm 5]
ch1_high2 = 28.00
ch1_high2_allowance = single 5
ch1_high1 = 25.00
ch1_high1_allowance = cumulative 5
ch2_low1 = 40.00

[binding 1]
type = TH-4
title = Cold store 3
profile = Warm 5
)";

// Fixture for the profile tests. A test fills the global record, writes profiles.conf if it needs
// one, and only then builds the window, because the file is read when a dataset is loaded into it.
// The googletest runner makes a new fixture for each test, so no profiles file is left over from
// another one.
class AnalysisReviewTest : public HistoryWindowTest {
protected:
    // The base SetUp comes first, and then its profilesFile is replaced by one that points into
    // the temporary folder. Nothing is written here: until writeProfiles runs, the path names no
    // file.
    void SetUp() override {
        HistoryWindowTest::SetUp();
        const QString path = m_folder.filePath(QStringLiteral("profiles.conf"));
        m_services.profilesFile = [path] { return path; };
    }
    // WriteOnly truncates, so a second call replaces the whole file. The text is on disk on
    // return, as QFile closes in its destructor. A failed ASSERT leaves this helper only, and the
    // calling test goes on.
    void writeProfiles(const char* text) {
        QFile file(m_folder.filePath(QStringLiteral("profiles.conf")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
    // The unit is set before the window is built, since verdict texts quote it. Callers read
    // figures straight after this call without waiting; that works for 100 samples, whereas a full
    // dataset needs an event loop wait.
    AnalysisPanel* loadWarmSpell() {
        fillDataset(100, 2, 60, warmSpell);
        user().ChannelInfo[0].Unit = QStringLiteral("\u00B0C");
        m_window = std::make_unique<frmdisplay>(m_services);
        m_window->resize(m_window->minimumSize());
        m_window->show();
        return m_window->analysis();
    }
    void showAnalysisTab() { control<QTabWidget>(QStringLiteral("SSTab1"))->setCurrentIndex(2); }
    // Finds the row by its heading, so the order of the figure rows does not matter to callers. An
    // unknown heading records a failure and yields an empty text, so a comparison with "" cannot
    // pass unnoticed.
    static QString cell(AnalysisPanel* panel, const char* rowLabel, int column) {
        QTableWidget* grid = panel->figures();
        for (int row = 0; row < grid->rowCount(); ++row)
            if (grid->verticalHeaderItem(row)->text() == QLatin1String(rowLabel))
                return grid->item(row, column)->text();
        ADD_FAILURE() << rowLabel;
        return {};
    }
    static QString scope(AnalysisPanel* panel) {
        return panel->findChild<QLabel*>(QStringLiteral("lblAnalysisScope"))->text();
    }
    // The bound profile is listed with a suffix, as "Warm 5 (bound)", so the name alone or the
    // name followed by " (" is accepted. A plain prefix match would not do: "Warm 1" would then
    // find "Warm 10".
    static void choose(AnalysisPanel* panel, const QString& name) {
        QComboBox* box = panel->profileBox();
        for (int i = 0; i < box->count(); ++i)
            if (box->itemText(i) == name || box->itemText(i).startsWith(name + " ("))
                return box->setCurrentIndex(i);
        ADD_FAILURE() << name.toStdString();
    }
    static void typeRange(AnalysisPanel* panel, const QString& from, const QString& to) {
        RangeChooser* range = panel->rangeChooser();
        // The mode box's entries must stay in the order of RangeChooser::Mode, because the enum
        // value is used as the index.
        range->modeBox()->setCurrentIndex(static_cast<int>(RangeChooser::Mode::FromTo));
        range->fromBox()->setText(from);
        range->toBox()->setText(to);
        // QLineEdit sends editingFinished on Return or loss of focus, not on setText, so it is
        // sent by hand. It comes after both texts are in, so one signal hands over the pair.
        emit range->toBox()->editingFinished();
    }

    QTemporaryDir m_folder;
};

TEST_F(AnalysisReviewTest, WithoutAProfilesFileTheTabIsCustomWithNoBadgeUntilALimitIsTyped) {
    m_services.profilesFile = m_dialogs.services().profilesFile; // the search path: none there
    AnalysisPanel* panel = loadWarmSpell();
    ASSERT_EQ(panel->profileBox()->count(), 1);
    EXPECT_EQ(panel->profileBox()->currentText(), "Custom");
    EXPECT_TRUE(panel->profileError().isEmpty()) << panel->profileError().toStdString();
    EXPECT_EQ(panel->verdictText(), "");
    // isVisibleTo asks whether the label would show if the panel did, so the answer does not
    // depend on which tab is in front.
    EXPECT_FALSE(panel->verdictArea()->findChild<QLabel*>("lblVerdict")->isVisibleTo(panel));
    EXPECT_EQ(cell(panel, "Max.", 0), "30.00");
    EXPECT_TRUE(scope(panel).startsWith("Whole dataset: 100 samples"));
    EXPECT_FALSE(panel->chosenRange().any());

    // A typed limit is a high 1 level with no time allowed beyond it.
    panel->figures()->item(0, 0)->setText(QStringLiteral("25"));
    EXPECT_EQ(cell(panel, "Time above", 0), "00:10:00");
    EXPECT_EQ(panel->verdictText(),
              "Alarm\nChannel 1: High 1 (25.00 \u00B0C): one excursion of 0:10:00, allowed 0:00:00 "
              "single");
    // Typed limits are judged through a profile of the same form as those in the file, under the
    // name Custom.
    EXPECT_EQ(panel->chosenProfile().name, "Custom");
    EXPECT_EQ(panel->chosenProfile().level(0, analysis::AlarmLevel::High1)->limit, 25.0);
}

TEST_F(AnalysisReviewTest, ProfileChosenInTheBoxGivesItsVerdictLimitsAndBands) {
    writeProfiles(kProfiles);
    fillDataset(100, 2, 60, warmSpell);
    // The title still matches [binding 1] and only the type differs, so this also shows that a
    // binding needs both to match.
    user().RecorderName = QStringLiteral("TH-9"); // bound to nothing: Custom first
    user().ChannelInfo[0].Unit = QStringLiteral("\u00B0C");
    m_window = std::make_unique<frmdisplay>(m_services);
    m_window->show();
    AnalysisPanel* panel = m_window->analysis();
    EXPECT_EQ(panel->profileBox()->currentText(), "Custom");
    EXPECT_EQ(panel->profileBox()->count(), 3);

    struct Case {
        const char* profile;
        const char* verdict;
    };
    // Warm 5 has to stay last: the checks after the loop read the verdict and the bands it leaves
    // chosen. Its High 2 alarm comes from 30 > 28 for ten minutes against five in one excursion,
    // its High 1 alarm from the same ten minutes against five in all.
    const Case cases[] = {
        // Ten minutes beyond, ten allowed in one excursion: not longer, so accepted.
        {"Warm 10", "Accepted"},
        {"Warm 5",
         "Alarm\n"
         "Channel 1: High 2 (28.00 \u00B0C): one excursion of 0:10:00, allowed 0:05:00 single\n"
         "Channel 1: High 1 (25.00 \u00B0C): 0:10:00 in all, allowed 0:05:00 cumulative"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.profile);
        choose(panel, QString::fromLatin1(c.profile));
        EXPECT_EQ(panel->verdictText(), QString::fromUtf8(c.verdict));
        EXPECT_EQ(panel->chosenProfile().name, c.profile);
        // The profile's limits are shown and drawn, not typed over.
        EXPECT_EQ(panel->figures()->item(0, 0)->text(), "25.00");
        // The cell holds High 1, which is 25 in both profiles, even though Warm 5 also has a High
        // 2 at 28.
        EXPECT_FALSE(panel->figures()->item(0, 0)->flags() & Qt::ItemIsEditable);
        EXPECT_EQ(m_window->plot()->limitLines().empty(), false);
        EXPECT_EQ(cell(panel, "Time above", 0), "00:10:00");
    }
    EXPECT_EQ(panel->verdictArea()->accessibleName(), "Verdict: Alarm");
    EXPECT_FALSE(user().AnalysisLimits[0].high); // the record's own limits stay Custom's

    // Warm 5's bands: channel 1 within, 25 .. 28, above 28; channel 2 below 40, within.
    QTableWidget* bands = panel->daily()->bands();
    // The columns cover the levels that either channel uses: Low 1 comes from channel 2, High 1
    // and High 2 from channel 1. No channel has a Low 2, so there is no column for it.
    QStringList titles;
    for (int column = 0; column < bands->columnCount(); ++column)
        titles << bands->horizontalHeaderItem(column)->text();
    EXPECT_EQ(titles, QStringList({"Channel", "Below Low 1", "Within", "High 1 to High 2",
                                   "Above High 2"}));
    ASSERT_EQ(bands->rowCount(), 2);
    // Channel 1 has no Low 1, so its cell is empty. A band that exists but was never entered reads
    // 00:00:00 instead.
    EXPECT_EQ(bands->item(0, 1)->text(), "");
    // 90 of the 100 samples are at 20 °C, a minute each: 1:30:00.
    EXPECT_EQ(bands->item(0, 2)->text(), "01:30:00  90.00 %");
    // The temperature jumps from 20 to 30 °C and back, so no sample falls between 25 and 28.
    EXPECT_EQ(bands->item(0, 3)->text(), "00:00:00  0.00 %");
    EXPECT_EQ(bands->item(0, 4)->text(), "00:10:00  10.00 %");
    EXPECT_EQ(bands->item(1, 1)->text(), "00:00:00  0.00 %");
    EXPECT_EQ(bands->item(1, 2)->text(), "01:40:00  100.00 %");

    // Back to Custom: the typed limits (none) again, and no verdict.
    choose(panel, QStringLiteral("Custom"));
    EXPECT_EQ(panel->figures()->item(0, 0)->text(), "");
    EXPECT_TRUE(panel->figures()->item(0, 0)->flags() & Qt::ItemIsEditable);
    EXPECT_EQ(panel->verdictText(), "");
    EXPECT_TRUE(m_window->plot()->limitLines().empty());
}

TEST_F(AnalysisReviewTest, BoundProfileIsChosenWhenAFileIsOpenedAndStaysThroughFahrenheit) {
    writeProfiles(kProfiles);
    fillDataset(100, 2, 60, warmSpell);
    user().ChannelInfo[0].Unit = QStringLiteral("\u00B0C");
    const QString dataPath = m_folder.filePath(QStringLiteral("warm.vrd"));
    ASSERT_TRUE(writeDataFile(dataPath, viewOf(user())).ok());
    // Empties the record after saving, so what the window shows below can only have come from the
    // file.
    resetUser();

    frmmdi main(m_folder.path(), m_services);
    main.show();
    // The scripted answer must be queued before openCommand asks for a file.
    m_dialogs.files.push_back({dataPath, 1});
    openCommand(main);
    ASSERT_EQ(user().SampleCount, 100);
    AnalysisPanel* panel = main.historyWindow()->analysis();
    // The recorder's type and title travelled through the data file, and they are what [binding 1]
    // matches.
    EXPECT_EQ(panel->profileBox()->currentText(), "Warm 5 (bound)");
    EXPECT_EQ(panel->profileBox()->itemText(1), "Warm 10");
    EXPECT_TRUE(panel->verdictText().startsWith("Alarm\nChannel 1: High 2 (28.00"));

    user().Fahrenheit = kTrue;
    // Setting the flag changes only the record; this call makes the window take it up. The
    // profile's limits are converted with the readings: 25 °C becomes 77 °F and the warm spell 86
    // °F, so the alarm stands.
    main.historyWindow()->refreshTemperatureUnit();
    EXPECT_EQ(panel->chosenProfile().name, "Warm 5");
    EXPECT_EQ(panel->figures()->item(0, 0)->text(), "77.00"); // 25 °C
    EXPECT_TRUE(panel->verdictText().startsWith("Alarm"));
}

TEST_F(AnalysisReviewTest, LargeDatasetBringsItsVerdictAndDaysFromTheWorker) {
    writeProfiles(kProfiles);
    fillDataset(kMaxSamples, 2, 60, warmSpell);
    user().ChannelInfo[0].Unit = QStringLiteral("\u00B0C");
    m_window = std::make_unique<frmdisplay>(m_services);
    AnalysisPanel* panel = m_window->analysis();
    // The result is delivered through the event loop, which this macro keeps running while it
    // waits. Reading the panel at once could find nothing shown.
    QTRY_VERIFY_WITH_TIMEOUT(panel->shown().has_value(), 30000);
    EXPECT_TRUE(panel->verdictText().startsWith("Alarm\nChannel 1: High 2"));
    // 30001 minutes from 2007-03-05 14:07:30 reach into 2007-03-26: 22 days, two channels.
    EXPECT_EQ(panel->daily()->days()->rowCount(), 2 * 22);
    EXPECT_EQ(panel->daily()->days()->item(0, 0)->text(), "2007-03-05");
    // Samples 30 .. 39 all share the maximum of 30 °C, and the first of them gives the time:
    // 14:07:30 plus 30 minutes.
    EXPECT_EQ(panel->daily()->days()->item(0, 5)->text(), "14:37:30"); // the max's time
}

TEST_F(AnalysisReviewTest, FromToChangesTheFiguresAndABadTimeLeavesThem) {
    AnalysisPanel* panel = loadWarmSpell();
    panel->figures()->item(0, 0)->setText(QStringLiteral("25"));
    // Samples 20 .. 34: five of them warm.
    typeRange(panel, QStringLiteral("2007-03-05 14:27:30"), QStringLiteral("2007-03-05 14:41:30"));
    // Both ends count: 14:27:30 is sample 20 and 14:41:30 is sample 34, so 34 - 20 + 1 = 15.
    EXPECT_EQ(panel->shown()->sampleCount, 15);
    EXPECT_EQ(cell(panel, "Time above", 0), "00:05:00");
    // Samples 30 .. 34 are warm, 5 of 15.
    EXPECT_EQ(cell(panel, "Share above", 0), "33.33 %");
    EXPECT_TRUE(
        scope(panel).startsWith("From..To: 15 of 100 samples, 2007-03-05 14:27:30 to 2007-03-05 "
                                "14:41:30"))
        << scope(panel).toStdString();
    EXPECT_EQ(panel->chosenRange().from, "2007-03-05 14:27:30");
    EXPECT_EQ(panel->chosenRange().to, "2007-03-05 14:41:30");
    // The excursion is cut off at To: five minutes here, though the spell lasts ten in the whole
    // dataset.
    EXPECT_TRUE(panel->verdictText().contains("one excursion of 0:05:00"));

    // The excursion of the range moves the chart to the dataset's sample 30, not the range's.
    for (int i = 0; i < 3; ++i)
        m_window->cmd_Click(1);
    // The clicks above narrowed the chart to fewer samples than the dataset has; otherwise its
    // start could not move.
    ASSERT_EQ(panel->excursions()->topLevelItemCount(), 1);
    emit panel->excursions()->itemActivated(panel->excursions()->topLevelItem(0), 0);
    // Within the range the excursion begins at index 10, so the range's start of 20 must be added
    // back to reach 30.
    EXPECT_EQ(m_window->start, 30);

    // A text that is no time is said beside the boxes; the figures stay.
    typeRange(panel, QStringLiteral("yesterday"), QStringLiteral("2007-03-05 14:41:30"));
    EXPECT_TRUE(
        panel->findChild<QLabel*>("lblRangeError")->text().startsWith("From is not a time"));
    EXPECT_EQ(panel->shown()->sampleCount, 15);
    // Both texts are valid times but in the wrong order. A typed pair is refused, while a drag
    // from right to left is put in order.
    typeRange(panel, QStringLiteral("2007-03-05 15:00:00"), QStringLiteral("2007-03-05 14:00:00"));
    EXPECT_TRUE(panel->findChild<QLabel*>("lblRangeError")->text().contains("is after"));
    EXPECT_EQ(panel->shown()->sampleCount, 15);

    // Whole dataset again.
    panel->rangeChooser()->modeBox()->setCurrentIndex(0);
    EXPECT_EQ(panel->shown()->sampleCount, 100);
    EXPECT_FALSE(panel->chosenRange().any());
}

TEST_F(AnalysisReviewTest, ShiftDragAcrossTheChartSetsFromTo) {
    AnalysisPanel* panel = loadWarmSpell();
    ChartCanvas* plot = m_window->plot();
    const double width = m_window->plotSizeTwips().width();
    // sampleX gives twips across the plot's width, whereas mouse events need widget pixels, hence
    // the division. The result is rounded to a whole pixel.
    auto xOf = [&](int sample) {
        return QPoint(
            qRound(history::sampleX(sample, width, user().ViewCount) / plot->twipsPerPixel()),
            plot->height() / 2);
    };
    const int cursorBefore = qRound(m_window->cursorX());
    // Shift makes this a range drag; the cursor position saved above shows that it is not also
    // taken as a click.
    QTest::mousePress(plot, Qt::LeftButton, Qt::ShiftModifier, xOf(35));
    QTest::mouseMove(plot, xOf(50));
    QTest::mouseRelease(plot, Qt::LeftButton, Qt::ShiftModifier, xOf(50));

    EXPECT_EQ(panel->rangeChooser()->mode(), RangeChooser::Mode::FromTo);
    EXPECT_EQ(panel->rangeChooser()->fromBox()->text(), user().SampleTime[35]);
    EXPECT_EQ(panel->rangeChooser()->toBox()->text(), user().SampleTime[50]);
    // Samples 35 and 50 both count: 50 - 35 + 1 = 16. Samples 35 .. 39 still belong to the warm
    // spell, hence the maximum of 30.
    EXPECT_EQ(panel->shown()->sampleCount, 16);
    EXPECT_EQ(cell(panel, "Max.", 0), "30.00");
    EXPECT_EQ(qRound(m_window->cursorX()), cursorBefore); // a drag is no click

    // A drag the other way round marks the same span; the warm spell is then left out.
    QTest::mousePress(plot, Qt::LeftButton, Qt::ShiftModifier, xOf(90));
    QTest::mouseMove(plot, xOf(45));
    QTest::mouseRelease(plot, Qt::LeftButton, Qt::ShiftModifier, xOf(45));
    // The drag ended at 45, yet the earlier sample becomes From. Samples 45 .. 90 are 46, all
    // after the spell.
    EXPECT_EQ(panel->rangeChooser()->fromBox()->text(), user().SampleTime[45]);
    EXPECT_EQ(panel->shown()->sampleCount, 46);
    EXPECT_EQ(cell(panel, "Max.", 0), "20.00");
}

TEST_F(AnalysisReviewTest, ChartWindowRangeFollowsTheChartOnceTheTabIsShown) {
    AnalysisPanel* panel = loadWarmSpell();
    for (int i = 0; i < 3; ++i)
        m_window->cmd_Click(1);
    const int view = user().ViewCount;
    showAnalysisTab();
    panel->rangeChooser()->modeBox()->setCurrentIndex(
        static_cast<int>(RangeChooser::Mode::ChartWindow));
    EXPECT_EQ(panel->shown()->sampleCount, view);
    EXPECT_EQ(panel->chosenRange().from, user().SampleTime[0]);

    control<QTabWidget>(QStringLiteral("SSTab1"))->setCurrentIndex(0);
    // The chart moves while the Analysis tab is hidden. The chosen range follows at once; the
    // figures are checked only after the tab is shown again.
    m_window->moveChartStartTo(30);
    EXPECT_EQ(panel->chosenRange().from, user().SampleTime[30]); // the report reads it now
    showAnalysisTab();
    // A minimum of 20 beside a maximum of 30 means the window reaches past sample 39, so this
    // needs a view of more than ten samples.
    EXPECT_EQ(cell(panel, "Min.", 0), "20.00");
    EXPECT_EQ(cell(panel, "Max.", 0), "30.00");
    EXPECT_TRUE(scope(panel).startsWith(
        QStringLiteral("Chart window: %1 of 100 samples, %2").arg(view).arg(user().SampleTime[30])))
        << scope(panel).toStdString();
}

TEST_F(AnalysisReviewTest, ProfilesFileThatCannotBeUsedIsSaidAndCustomStays) {
    writeProfiles("[profile Broken]\nch1_high1 = warm\n\n[binding 1]\ntype = TH-4\n"
                  "title = Cold store 3\nprofile = Broken\n");
    AnalysisPanel* panel = loadWarmSpell();
    // The profile with the bad limit is not offered at all. The binding does match this recorder,
    // but it names that profile, so Custom is what remains.
    EXPECT_EQ(panel->profileBox()->count(), 1);
    EXPECT_EQ(panel->chosenProfile().name, "Custom");
    QLabel* said = panel->findChild<QLabel*>(QStringLiteral("lblProfileError"));
    EXPECT_TRUE(said->isVisibleTo(panel));
    // The message has to name the file, the key and the profile, enough to find the bad line.
    for (const char* part : {"profiles.conf", "ch1_high1", "Broken"})
        EXPECT_TRUE(said->text().contains(QLatin1String(part))) << said->text().toStdString();
    EXPECT_EQ(cell(panel, "Max.", 0), "30.00");
    EXPECT_EQ(m_dialogs.shown.size(), 0U); // said in the tab, not by a message box

    // Mended, the next dataset reads it afresh.
    writeProfiles(kProfiles);
    // The same window and label are used again: loading clears the error and applies the binding,
    // with no need for a new window.
    m_window->loadFromDataset();
    EXPECT_FALSE(said->isVisibleTo(panel));
    EXPECT_EQ(panel->chosenProfile().name, "Warm 5");
}

TEST_F(AnalysisReviewTest, PictureForALook) {
    // For a look: KORVALO_SCREENSHOT_DIR=/tmp/shots build/bin/test_ui_history
    //   --gtest_filter=AnalysisReviewTest.PictureForALook (QT_SCALE_FACTOR=2 for 3840 x 2160)
    const QString folder = qEnvironmentVariable("KORVALO_SCREENSHOT_DIR");
    if (folder.isEmpty())
        GTEST_SKIP() << "no KORVALO_SCREENSHOT_DIR";
    writeProfiles(R"(
[profile Vaccine 2-8]
ch1_high2 = 12.00
ch1_high2_allowance = single 30
ch1_high1 = 8.00
ch1_high1_allowance = cumulative 60
ch1_low1 = 2.00
ch3_high1 = 8.00
ch3_low1 = 2.00
ch3_low1_allowance = cumulative 30
ch4_high1 = 14.00
ch4_high1_allowance = single 15
[binding 1]
type = TH-4
title = Cold store 3
profile = Vaccine 2-8
)");
    // 4320 samples a minute apart are three days. Slots 0 .. 3 are the profile's ch1 .. ch4; the
    // profile has no limits for ch2.
    fillDataset(4320, 4, 60, [](int j, int k) {
        const double wave = std::sin(j / 120.0);
        // Adds 6 °C for samples 901 .. 999. Near sample 942 the wave peaks, giving 5 + 3 + 6 = 14,
        // above the High 2 of 12; all 99 samples stay above it, longer than the 30 minutes
        // allowed.
        const double warm = j > 900 && j < 1000 ? 6.0 : 0.0;
        switch (k) {
        case 0:
            return static_cast<float>(5 + 3 * wave + warm);
        case 1:
            return static_cast<float>(70 + 20 * std::sin(j / 90.0));
        case 2:
            return static_cast<float>(4 + 2.5 * wave);
        default:
            return static_cast<float>(11 + 4 * std::sin(j / 60.0));
        }
    });
    const char* const names[] = {
        "Cold Room Air Temperature", "Relative Humidity Near The Loading Door",
        "\u51B7\u85CF\u5BA4\u6E29\u5EA6\u63A2\u5934", "Evaporator Coil Probe Temperature"};
    for (int k = 0; k < 4; ++k)
        user().ChannelInfo[k].Name = QString::fromUtf8(names[k]);
    user().ChannelInfo[0].Unit = user().ChannelInfo[2].Unit = user().ChannelInfo[3].Unit =
        QStringLiteral("\u00B0C");
    m_window = std::make_unique<frmdisplay>(m_services);
    m_window->show();
    showAnalysisTab();
    const double ratio = m_window->devicePixelRatioF();
    // Screens in device pixels; at QT_SCALE_FACTOR=2 only the largest is a usable window.
    for (const QSize screen : {QSize(1366, 768), QSize(1920, 1080), QSize(3840, 2160)}) {
        // Widgets are sized in logical pixels: at a ratio of 2, 3840 x 2160 becomes 1920 x 1080
        // and 1366 x 768 becomes 683 x 384.
        const QSize frame = (QSizeF(screen) / ratio).toSize();
        // A window cannot be made smaller than its minimum, so such a picture would not have the
        // size its name states.
        if (frame.width() < m_window->minimumWidth() || frame.height() < m_window->minimumHeight())
            continue;
        m_window->resize(frame);
        m_window->flushLayout();
        // Waits for a result and for the end of any running analysis, so the picture does not
        // catch the panel halfway.
        QTRY_VERIFY(m_window->analysis()->shown().has_value() &&
                    !m_window->analysis()->computing());
        const QString size = QStringLiteral("%1x%2").arg(screen.width()).arg(screen.height());
        QTabBar* pages = m_window->analysis()->pages();

        pages->setCurrentIndex(0);
        QCoreApplication::processEvents(); // the layout the page and the verdict asked for
        m_window->grab().save(
            QDir(folder).filePath(QStringLiteral("review-%1-x%2.png").arg(size).arg(ratio)));
        pages->setCurrentIndex(1);
        QCoreApplication::processEvents();
        m_window->grab().save(
            QDir(folder).filePath(QStringLiteral("review-daily-%1-x%2.png").arg(size).arg(ratio)));
    }
}

} // namespace
} // namespace korvalo::test
