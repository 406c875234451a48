// The historical window with View > Temperature in °F: the list, the sheet, the chart's scales,
// labels, readout and limit lines of a temperature channel in °F, humidity as it is, switched
// while the window is open; the dataset and its files keep °C.
#include "core/files/DataFile.h"
#include "core/history/ChartScale.h"
#include "core/state/User.h"
#include "support/core/HistoryDataset.h"
#include "support/ui/ScriptedDialogs.h"
#include "ui/chart/ChartCanvas.h"
#include "ui/files/FileCommands.h"
#include "ui/history/Frmwarn.h"
#include "ui/history/HistorySheetModel.h"
#include "ui/history/frmdisplay.h"
#include "ui/shell/frmmdi.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QScrollBar>
#include <QSlider>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>

using namespace korvalo;

namespace {

// Slot 0 "°C": 25 at sample 0, then 20 + (j mod 11), so 20 .. 30. Slot 1 "%RH": 50 + (j mod 3).
float sampleValue(int j, int slot) {
    if (slot == 1)
        return 50.0f + static_cast<float>(j % 3);
    // Sample 0 breaks the pattern with 25 so that the first sheet row converts to a round 77 °F.
    // Sample 11 has 11 mod 11 = 0, hence 20 °C, and 11 mod 3 = 2, hence 52 %RH.
    return j == 0 ? 25.0f : 20.0f + static_cast<float>(j % 11);
}

// Opens the history window inside a real main window, because the °F switch is a menu item there.
// Channel 0 is the temperature that must change; channel 1 is the humidity that must not, and
// serves as the control in each comparison.
class FahrenheitHistoryTest : public ::testing::Test {
public: // the case table reads the window through these
    // The order matters: the dataset must be in the record before the main window is built, the
    // limits are set after it, and the history window is then loaded anew.
    void SetUp() override {
        resetUser();
        test::fillDataset(60, 2, 60, sampleValue);
        // Set after fillDataset, so that channel 0 carries the degree sign the expected texts
        // contain.
        user().ChannelInfo[0].Unit = QStringLiteral("\u00B0C");
        m_main = std::make_unique<frmmdi>(m_folder.path(), m_dialogs.services());
        // Fixed scales (the main window's load sets automatic ones): 0 .. 50 °C, 0 .. 100 %RH.
        UserRecord& u = user();
        u.LimitAuto = {0, 0, 0, 0, 0};
        // Even indexes are upper limits and odd ones lower, two for each channel.
        u.DisplayLimit[0] = 50.0f;
        u.DisplayLimit[1] = 0.0f;
        u.DisplayLimit[2] = 100.0f;
        u.DisplayLimit[3] = 0.0f;
        // One upper limit for each channel gives one line each on the chart. 25 °C lies in the
        // middle of the 0 to 50 scale, and 51 %RH is there to show that humidity lines stay put.
        u.AnalysisLimits[0].high = 25.0;
        u.AnalysisLimits[1].high = 51.0;
        // Unloading first makes loadHistoryWindow build a window from the settings above, not from
        // those in force when the main window came up.
        m_main->unloadHistoryWindow();
        m_window = m_main->loadHistoryWindow();
        m_menuItem = m_main->menuBar()->findChild<QAction*>(QStringLiteral("fahrenheit"));
        // A fatal failure in SetUp keeps the test body from running, so the tests may use the menu
        // item without a check of their own.
        ASSERT_NE(m_menuItem, nullptr);
    }

    // A missing label gives a text with its name in it, so the failed comparison shows which
    // control was not found.
    QString label(const QString& name) const {
        auto* found = m_window->findChild<QLabel*>(name);
        return found ? found->text() : QStringLiteral("<no %1>").arg(name);
    }
    QString factValue(int row) const {
        // Column 2 of the list holds the value. A row past the end has no item and reads as empty.
        QTreeWidgetItem* item =
            m_window->findChild<QTreeWidget*>(QStringLiteral("lv1"))->topLevelItem(row);
        return item ? item->text(2) : QString();
    }
    QTableView* sheetView() const {
        return m_window->findChild<QTableView*>(QStringLiteral("MSFlG1"));
    }

    // Members are destroyed in reverse order, so the main window goes before the dialogs whose
    // services it was given and before the folder it works in.
    QTemporaryDir m_folder;
    test::ScriptedDialogs m_dialogs;
    std::unique_ptr<frmmdi> m_main;
    // Borrowed from the main window, which owns it: the pointer must not be used after
    // unloadHistoryWindow.
    frmdisplay* m_window = nullptr;
    QAction* m_menuItem = nullptr;
};

// One text of the window with its expected values. The reader is a function and not a stored text,
// because the same case is read before the switch, after it and after switching back.
struct ShownText {
    const char* what;
    std::function<QString(const FahrenheitHistoryTest&, int slot)> text;
    const char* celsius;    // slot 0 with °F off
    const char* fahrenheit; // slot 0 with °F on
    const char* humidity;   // slot 1 either way
};

TEST_F(FahrenheitHistoryTest, TemperatureTextsFollowTheMenuItemWhileTheWindowIsOpen) {
    // Zoom in and put the cursor on sample 11 (20 °C): the switch keeps both.
    m_window->cmd_Click(1);
    // The zoom must really have narrowed the window, otherwise the later check that the switch
    // keeps ViewCount would show nothing.
    const int32_t view = user().ViewCount;
    ASSERT_LT(view, 60);
    const double width = m_window->plotSizeTwips().width();
    // sampleX turns the sample number into a position for the current plot width and window
    // length, so the zoom has to come before it.
    m_window->Pic1_MouseDown(history::sampleX(11, width, view));
    // The sheet is brought to the front and scrolled away from the top, so that a switch that
    // rebuilt it and lost its position would be noticed.
    m_window->findChild<QTabWidget*>(QStringLiteral("SSTab1"))->setCurrentIndex(1);
    sheetView()->scrollTo(sheetView()->model()->index(40, 0), QAbstractItemView::PositionAtTop);
    const int sheetScroll = sheetView()->verticalScrollBar()->value();
    ASSERT_GT(sheetScroll, 0);

    // Rows of the list: 7 facts, then 6 per slot (number, name, unit, max, min, average).
    auto fact = [](int offset) {
        // The unit, for example, is offset 2: row 7 + 2 = 9 for channel 0 and 7 + 6 + 2 = 15 for
        // channel 1.
        return [offset](const FahrenheitHistoryTest& t, int slot) {
            return t.factValue(7 + 6 * slot + offset);
        };
    };
    // Label3(slot) and Label3(8 + slot); Label4(9 * slot + position).
    auto named = [](const char* pattern, int base, int step) {
        // Base and step give the control's index: the middle scale label, base 4 and step 9, is
        // Label4(4) for channel 0 and Label4(13) for channel 1.
        return [pattern, base, step](const FahrenheitHistoryTest& t, int slot) {
            return t.label(QString::fromLatin1(pattern).arg(base + step * slot));
        };
    };
    auto sheet = [](int row) {
        return [row](const FahrenheitHistoryTest& t, int slot) {
            // Two columns come before the channels. Row 0 is the header, so sample j stands in row
            // j + 1 and row 13 shows sample 12: 20 + 12 mod 11 = 21 °C, which is 69.80 °F.
            return t.m_window->sheet().textMatrix(row, 2 + slot);
        };
    };
    // 25 °C = 77 °F, 30 °C = 86 °F, 20 °C = 68 °F; the scale 0 .. 50 °C is 32 .. 122 °F, its
    // middle label 25 °C = 77 °F.
    const ShownText cases[] = {
        {"list unit", fact(2), "\u00B0C", "\u00B0F", "%RH"},
        {"list max", fact(3), "30.00", "86.00", "52.00"},
        {"list min", fact(4), "20.00", "68.00", "50.00"},
        {"sheet header", sheet(0), "Temperature(\u00B0C)", "Temperature(\u00B0F)", "Humidity(%RH)"},
        {"sheet first sample", sheet(1), "25.00", "77.00", "50.00"},
        {"sheet sample 12", sheet(13), "21.00", "69.80", "50.00"},
        {"scale title", named("Label3(%1)", 0, 1), "Temperature \u00B0C", "Temperature \u00B0F",
         "Humidity %RH"},
        {"cursor readout", named("Label3(%1)", 8, 1), "20", "68", "52"},
        {"scale top", named("Label4(%1)", 0, 9), "50.00", "122.00", "100.00"},
        {"scale middle", named("Label4(%1)", 4, 9), "25.00", "77.00", "50.00"},
        {"scale bottom", named("Label4(%1)", 8, 9), "0.00", "32.00", "0.00"},
    };
    // Reads both channels of every case at one moment. The case names are the map's keys, so they
    // must differ, or a later case would replace an earlier one.
    auto snapshot = [&] {
        std::map<std::string, std::pair<QString, QString>> texts;
        for (const ShownText& c : cases)
            texts[c.what] = {c.text(*this, 0), c.text(*this, 1)};
        return texts;
    };
    const auto limitY = [this](int slot) {
        for (const history::LimitLine& line : m_window->plot()->limitLines())
            if (line.slot == slot)
                return line.y;
        // A negative height stands for a channel without a line. Only upper limits are set, so the
        // first line found for a channel is its only one.
        return -1.0;
    };

    // Everything is read before the menu item is triggered: these values are checked against the
    // °C column and later serve as the reference for switching back.
    const auto before = snapshot();
    const double limitBefore = limitY(0);
    const double humidityLimitBefore = limitY(1);
    for (const ShownText& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(before.at(c.what).first, QString::fromUtf8(c.celsius));
        EXPECT_EQ(before.at(c.what).second, QString::fromUtf8(c.humidity));
    }

    m_menuItem->trigger();
    ASSERT_EQ(user().Fahrenheit, kTrue);
    const auto fahrenheit = snapshot();
    for (const ShownText& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(fahrenheit.at(c.what).first, QString::fromUtf8(c.fahrenheit));
        EXPECT_EQ(fahrenheit.at(c.what).second, QString::fromUtf8(c.humidity));
    }
    // The limit 25 °C is drawn at 77 °F, in the middle of both scales: the same height.
    EXPECT_NEAR(limitY(0), limitBefore, 1e-6);
    // Humidity is not converted, so its height is compared without the tolerance that the
    // temperature line gets for the rounding of the conversion.
    EXPECT_DOUBLE_EQ(limitY(1), humidityLimitBefore);
    // The chart window, the zoom, the cursor and the sheet's position stay.
    EXPECT_EQ(user().ViewCount, view);
    EXPECT_EQ(m_window->start, 0);
    // The cursor must keep its exact position, not just its sample: the window length and the plot
    // width are unchanged, so the same sampleX call gives it.
    EXPECT_DOUBLE_EQ(m_window->cursorX(), history::sampleX(11, width, view));
    EXPECT_EQ(sheetView()->verticalScrollBar()->value(), sheetScroll);
    // The chart leaves its °F scale for the printouts; the dataset keeps °C.
    EXPECT_EQ(user().ChartMax[0], 122.0f);
    // 25.0f and the values after it are what SetUp stored; a switch that converted the record in
    // place would show here as 77 or 122.
    EXPECT_EQ(user().SampleValue[0][0], 25.0f);
    EXPECT_EQ(user().ChannelInfo[0].Unit, QStringLiteral("\u00B0C"));
    EXPECT_EQ(user().ChannelStats[StatMax][0], 30.0);
    EXPECT_EQ(*user().AnalysisLimits[0].high, 25.0);
    EXPECT_EQ(user().DisplayLimit[0], 50.0f);

    // Off again: every text as it was.
    m_menuItem->trigger();
    // The whole map is compared, so both channels must return to the very same texts, with no
    // rounding left over from the way there and back.
    EXPECT_EQ(snapshot(), before);
    EXPECT_DOUBLE_EQ(limitY(0), limitBefore);
    EXPECT_EQ(user().ChartMax[0], 50.0f);
}

TEST_F(FahrenheitHistoryTest, DisplayLimitsAreShownAndTypedInFahrenheitAndKeptInCelsius) {
    m_menuItem->trigger();
    // Built after the switch, so its boxes are filled in °F: 50 °C becomes 50 x 1.8 + 32 = 122.
    Frmwarn dialog(m_dialogs.services(), m_window);
    EXPECT_EQ(dialog.tabs()->tabText(0), QStringLiteral("Temperature \u00B0F"));
    EXPECT_EQ(dialog.tabs()->tabText(1), QStringLiteral("Humidity %RH"));
    EXPECT_EQ(dialog.limitBox(0)->text(), QStringLiteral("122.00"));
    EXPECT_EQ(dialog.limitBox(1)->text(), QStringLiteral("32.00"));
    EXPECT_EQ(dialog.limitBox(2)->text(), QStringLiteral("100.00"));
    dialog.limitBox(0)->setText(QStringLiteral("212")); // 100 °C
    dialog.limitBox(2)->setText(QStringLiteral("90"));  // humidity as typed
    // On OK the typed temperature goes back through (212 - 32) / 1.8 = 100. Box 1 was not touched,
    // and its 32.00 must come out as exactly 0.
    dialog.Command1_Click();
    const UserRecord& u = user();
    EXPECT_EQ(u.DisplayLimit[0], 100.0f);
    EXPECT_EQ(u.DisplayLimit[1], 0.0f) << "a limit left as shown keeps its value";
    EXPECT_EQ(u.DisplayLimit[2], 90.0f);
    // The dialog was opened by the test and not by the window's command, so the test has to ask
    // for the redraw itself.
    m_window->RedrawHistoryChart();
    EXPECT_EQ(label(QStringLiteral("Label4(0)")), QStringLiteral("212.00"));
    EXPECT_EQ(label(QStringLiteral("Label4(9)")), QStringLiteral("90.00"));
}

TEST_F(FahrenheitHistoryTest, SavingWithFahrenheitOnWritesTheCelsiusFile) {
    // Saves through the real command and returns the bytes written. The file dialog's answer must
    // be queued before the command runs, as the scripted dialog takes it from there.
    auto save = [this](const char* name) {
        const QString path = m_folder.filePath(QString::fromLatin1(name));
        m_dialogs.files.push_back({path, 1});
        saveCommand(*m_main);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
        return file.readAll();
    };
    const QByteArray celsius = save("celsius.vrd");
    m_menuItem->trigger();
    // Confirms that the window really works with the °F unit at this point; without that, two
    // equal files would prove nothing.
    ASSERT_EQ(m_window->shown().ChannelInfo[0].Unit, QStringLiteral("\u00B0F"));
    const QByteArray whileFahrenheit = save("fahrenheit.vrd");
    EXPECT_EQ(whileFahrenheit, celsius);
    // Equal bytes alone would also pass if both files were wrong in the same way, so the second
    // one is read back and its unit and first value are checked.
    const DataFileReadResult read = parseDataFile(whileFahrenheit);
    ASSERT_TRUE(read.ok());
    EXPECT_EQ(read.content.ChannelInfo[0].Unit, QStringLiteral("\u00B0C"));
    EXPECT_EQ(read.content.SampleValue[0][0], 25.0f);
}

TEST(FahrenheitHistoryPicture, PictureForALook) {
    // For a look at the window in °F: KORVALO_SCREENSHOT_DIR=/tmp/shots build/bin/test_ui_history
    const QString folder = qEnvironmentVariable("KORVALO_SCREENSHOT_DIR");
    if (folder.isEmpty())
        GTEST_SKIP() << "no KORVALO_SCREENSHOT_DIR";
    resetUser();
    test::startupDisplaySettings();
    // A day of samples, one a minute. The temperature swings between 1 and 9 °C, past both limits
    // of 8 and 2, and the extra 4 degrees in samples 901 to 959 raise it to about 13.
    test::fillDataset(1440, 2, 60, [](int j, int slot) {
        if (slot == 1)
            return static_cast<float>(70 + 25 * std::sin(j / 90.0));
        return static_cast<float>(5 + 4 * std::sin(j / 120.0) + (j > 900 && j < 960 ? 4 : 0));
    });
    user().ChannelInfo[0].Unit = QStringLiteral("\u00B0C");
    user().AnalysisLimits[0] = {8.0, 2.0};
    user().AnalysisLimits[1] = {90.0, std::nullopt};
    // Set before the window is built, since there is no main window here whose menu could switch
    // it.
    user().Fahrenheit = kTrue;
    test::ScriptedDialogs dialogs;
    frmdisplay window(dialogs.services());
    window.resize(window.minimumSize());
    window.show();
    // The click puts the cursor at 63 % of the plot's width, so that the picture also shows the
    // readout.
    window.Pic1_MouseDown(window.plotSizeTwips().width() * 0.63);
    auto* tabs = window.findChild<QTabWidget*>(QStringLiteral("SSTab1"));
    window.grab().save(QDir(folder).filePath(QStringLiteral("history-fahrenheit-graph.png")));
    tabs->setCurrentIndex(1);
    window.grab().save(QDir(folder).filePath(QStringLiteral("history-fahrenheit-sheet.png")));
    Frmwarn limits(dialogs.services(), &window);
    // Shown without a modal loop, so the call returns and the picture can be taken right after it.
    limits.show();
    limits.grab().save(QDir(folder).filePath(QStringLiteral("display-limits-fahrenheit.png")));
}

} // namespace
