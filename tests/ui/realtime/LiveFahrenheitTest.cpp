// The real-time window with View > Temperature in °F: what it shows, the limits it sends and
// what it keeps in °C (buffer, journal, online-record file, recorder), against the simulated
// recorder "TH-2" (Temperature °C, Humidity %RH).
#include "support/core/RecorderTypes.h"
#include "support/ui/LinkFixture.h"
#include "support/ui/TextLayoutCheck.h"

#include "core/files/DataFile.h"
#include "core/realtime/LiveJournal.h"
#include "core/realtime/LiveUnits.h"
#include "core/state/User.h"
#include "render/text/Fonts.h"
#include "ui/chart/ChartCanvas.h"
#include "ui/realtime/LiveViews.h"
#include "ui/realtime/frmrealtime.h"

#include <QAction>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

namespace korvalo::test {
namespace {

constexpr int kWaitMs = 20000;
const QString kDegreesF = QStringLiteral("\u00B0F");

class LiveFahrenheit : public LinkFixture {
protected:
    void SetUp() override {
        m_journalSyncToDisk = false;
        LinkFixture::SetUp();
        m_ports.add(simPath(1));
        m_window = linkedWindow(0, 0);
        ASSERT_NE(m_window, nullptr);
        m_window->stopPollTimer(); // the test drives the ticks
        m_live = m_window->liveViews();
    }
    // View > Temperature in °F, as the operator switches it.
    void setFahrenheit(bool on) {
        auto* item = m_main->findChild<QAction*>(QStringLiteral("fahrenheit"));
        ASSERT_NE(item, nullptr);
        item->setChecked(on);
    }
    bool tick() {
        QSignalSpy spy(m_live, &LiveViews::pollTickDone);
        m_live->PollTick();
        EXPECT_TRUE(spy.wait(kWaitMs));
        return !spy.isEmpty() && spy.first().first().toBool();
    }
    QString sheetCell(QTableView* view, int row, int column) const {
        return view->model()->index(row, column).data().toString();
    }
    QString sheetHeader(QTableView* view, int column) const {
        return view->model()->headerData(column, Qt::Horizontal).toString();
    }
    QString labelText(const char* name) const {
        auto* label = m_window->findChild<QLabel*>(QLatin1String(name));
        return label ? label->text() : QStringLiteral("<missing>");
    }
    static QString inFahrenheit(float celsius) {
        return liveUnits({QStringLiteral("\u00B0C")}, true).shownText(0, celsius);
    }
    sim::SimRecorder& recorder() { return m_ports.recorder(simPath(1)); }
    bool confirmAndSet() {
        m_dialogs.answers.push_back(true);
        bool written = false;
        EXPECT_TRUE(clickPropertiesSet(*m_window, &written));
        return written;
    }

    frmrealtime* m_window = nullptr;
    LiveViews* m_live = nullptr;
};

TEST_F(LiveFahrenheit, ViewsShowTemperatureInFahrenheitWhileEverythingKeptStaysInCelsius) {
    ASSERT_TRUE(tick());
    const float first = m_live->monitor().buffer().valuesAt(0)[0];
    const float humidity = m_live->monitor().buffer().valuesAt(0)[1];
    const QString humidityText = sheetCell(m_live->MSFlG1(), 0, 3);

    setFahrenheit(true);
    ASSERT_TRUE(tick());
    const float second = m_live->monitor().buffer().valuesAt(1)[0];
    QTableView* sheet = m_live->MSFlG1();
    EXPECT_EQ(sheetHeader(sheet, 2), QStringLiteral("Temperature ") + kDegreesF);
    EXPECT_EQ(sheetHeader(sheet, 3), QStringLiteral("Humidity %RH"));
    // The row polled before the switch and the one after both read in °F; humidity as it was.
    EXPECT_EQ(sheetCell(sheet, 0, 2), inFahrenheit(first));
    EXPECT_EQ(sheetCell(sheet, 1, 2), inFahrenheit(second));
    EXPECT_EQ(sheetCell(sheet, 0, 3), humidityText);
    EXPECT_EQ(sheetCell(sheet, 0, 3), shortestFloatText(humidity));
    // Legend, its newest value, the scale and the cursor readout.
    EXPECT_EQ(m_live->Label3(0)->text(), QStringLiteral("Temperature ") + kDegreesF);
    EXPECT_EQ(m_live->Label3(1)->text(), QStringLiteral("Humidity %RH"));
    EXPECT_EQ(m_live->Label3(8)->text(), inFahrenheit(second));
    EXPECT_EQ(labelText("Label4(0)"), QStringLiteral("248.00"));
    EXPECT_EQ(labelText("Label4(8)"), QStringLiteral("-40"));
    EXPECT_EQ(labelText("Label4(9)"), QStringLiteral("120.00")); // humidity's scale
    m_live->chartPress(0);
    EXPECT_EQ(m_live->Label7(0)->text(),
              QStringLiteral("Temperature ") + kDegreesF + QLatin1Char(' ') + inFahrenheit(first));
    EXPECT_EQ(m_live->Label7(1)->text().left(13), QStringLiteral("Humidity %RH "));
    // The channel tab and its limit boxes (the simulator's 40 / -10 °C and 50 / -5 %RH).
    EXPECT_EQ(m_window->SSTab1()->tabText(0), QStringLiteral("Temperature ") + kDegreesF);
    EXPECT_EQ(m_window->SSTab1()->tabText(1), QStringLiteral("Humidity %RH"));
    const char* boxes[] = {"104.00", "14.00", "50.00", "-5.00"};
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(m_window->Text1(k)->text(), QLatin1String(boxes[k])) << k;

    // The journal keeps °C.
    const auto journal = LiveJournal::read(LiveJournal::pathIn(m_appDir.path()));
    ASSERT_TRUE(journal);
    EXPECT_EQ(journal->header.channelInfo[0].Unit, QStringLiteral("\u00B0C"));
    ASSERT_EQ(journal->samples.count(), 2);
    EXPECT_EQ(journal->samples.values[1][0], second);

    // Back to °C: every view reads as before the switch.
    setFahrenheit(false);
    EXPECT_EQ(sheetHeader(sheet, 2), m_window->channelLabel(0));
    EXPECT_EQ(sheetCell(sheet, 0, 2), shortestFloatText(first));
    EXPECT_EQ(labelText("Label4(0)"), QStringLiteral("120.00"));
    EXPECT_EQ(m_window->Text1(0)->text(), QStringLiteral("40.00"));
    EXPECT_EQ(m_window->Text1(1)->text(), QStringLiteral("-10.00"));
    setFahrenheit(true);

    // The online-record file written at Unlink holds °C, whatever the window showed.
    m_main->run(Command::Unlink);
    const QStringList files =
        QDir(m_appDir.path()).entryList({QStringLiteral("*.vrd")}, QDir::Files, QDir::Name);
    ASSERT_EQ(files.size(), 1);
    const auto file = readDataFile(QDir(m_appDir.path()).filePath(files[0]));
    ASSERT_TRUE(file.ok());
    EXPECT_EQ(file.content.ChannelInfo[0].Unit, QStringLiteral("\u00B0C"));
    ASSERT_EQ(file.content.SampleCount, 2);
    EXPECT_EQ(file.content.SampleValue[0][0], first);
    EXPECT_EQ(file.content.SampleValue[1][0], second);
}

// A limit typed in °F reaches the recorder as the same word as the limit in °C; the recorder
// keeps °C and the boxes read it back in the unit they show.
TEST_F(LiveFahrenheit, LimitTypedInFahrenheitGivesTheWordOfTheSameLimitInCelsius) {
    const struct {
        bool fahrenheit;
        const char* up;
        const char* down;
        const char* humidityUp; // %RH whatever the setting
        const char* readBackUp;
        const char* readBackDown;
    } cases[] = {
        {false, "25.0", "-10", "80", "25.00", "-10.00"},
        {true, "77.0", "14", "80", "77.00", "14.00"},
    };
    for (const auto& c : cases) {
        setFahrenheit(c.fahrenheit);
        m_window->Text1(0)->setText(QLatin1String(c.up));
        m_window->Text1(1)->setText(QLatin1String(c.down));
        m_window->Text1(2)->setText(QLatin1String(c.humidityUp));
        ASSERT_TRUE(confirmAndSet()) << c.up;
        EXPECT_EQ(recorder().upLimit(1), 0x1900) << c.up;   // 25 x 256
        EXPECT_EQ(recorder().downLimit(1), 0xF600) << c.up; // -10 x 256 + 65536
        EXPECT_EQ(recorder().upLimit(2), 0x5000) << c.up;   // 80 x 256
        EXPECT_EQ(m_window->Text1(0)->text(), QLatin1String(c.readBackUp));
        EXPECT_EQ(m_window->Text1(1)->text(), QLatin1String(c.readBackDown));
        EXPECT_EQ(m_window->Text1(2)->text(), QStringLiteral("80.00"));
        // What the analysis takes as the recorder's limits stays in °C.
        ASSERT_TRUE(user().RecorderLimitsRead[0]);
        EXPECT_EQ(user().RecorderLimitsRead[0]->high, 25.0);
    }
}

// A limit whose °F text is rounded ("77.01" for 6402 / 256 °C) is sent back as the value read,
// not as its rounded text (which would give 6401): setting the properties again with the boxes
// untouched leaves the recorder's limits as they were.
TEST_F(LiveFahrenheit, UntouchedFahrenheitBoxesKeepTheRecorderWords) {
    m_window->Text1(0)->setText(QStringLiteral("25.0078125")); // 6402 words
    ASSERT_TRUE(confirmAndSet());
    ASSERT_EQ(recorder().upLimit(1), 6402);
    setFahrenheit(true);
    EXPECT_EQ(m_window->Text1(0)->text(), QStringLiteral("77.01"));
    const uint16_t down = recorder().downLimit(1);
    ASSERT_TRUE(confirmAndSet());
    EXPECT_EQ(recorder().upLimit(1), 6402);
    EXPECT_EQ(recorder().downLimit(1), down);
    EXPECT_EQ(m_window->Text1(0)->text(), QStringLiteral("77.01"));
    // Typed again by the operator, the text is what counts.
    QLineEdit* box = m_window->Text1(0);
    box->selectAll();
    QTest::keyClicks(box, QStringLiteral("77.01"));
    ASSERT_EQ(box->text(), QStringLiteral("77.01"));
    ASSERT_TRUE(confirmAndSet());
    EXPECT_EQ(recorder().upLimit(1), 6401);
}

// The warn check reads °F boxes as °F: an up limit of 32 °F (0 °C) puts every simulated
// temperature (15 .. 25 °C) out of range, which 32 taken as °C would not.
TEST_F(LiveFahrenheit, WarnListChecksFahrenheitLimitsAndShowsFahrenheitValues) {
    setFahrenheit(true);
    m_window->Text1(0)->setText(QStringLiteral("32"));
    m_window->Text1(1)->setText(QStringLiteral("-40"));
    ASSERT_TRUE(tick());
    QTableView* warn = m_live->MSFlG2();
    ASSERT_EQ(warn->model()->rowCount(), 1);
    EXPECT_EQ(sheetHeader(warn, 2), QStringLiteral("Temperature ") + kDegreesF);
    EXPECT_EQ(sheetCell(warn, 0, 2), inFahrenheit(m_live->monitor().buffer().valuesAt(0)[0]));
    EXPECT_EQ(sheetCell(warn, 0, 4), QStringLiteral("TemperatureOut Of Range    "));

    setFahrenheit(false);
    EXPECT_EQ(m_window->Text1(0)->text(), QStringLiteral("0.00"));
    EXPECT_EQ(m_window->Text1(1)->text(), QStringLiteral("-40.00"));
    m_window->Text1(0)->setText(QStringLiteral("32")); // now °C: inside
    ASSERT_TRUE(tick());
    EXPECT_EQ(warn->model()->rowCount(), 1);
}

// Four channels with long names in °F: every text of the chart page and the upper half can be
// read (the °F scale's "248.00" and the longer values fit their labels). With
// KORVALO_SCREENSHOT_DIR set, a picture of the window is written there to be looked at.
class LiveFahrenheitLayout : public LinkFixture {};

TEST_F(LiveFahrenheitLayout, FourChannelsInFahrenheitStayReadable) {
    ASSERT_EQ(text::missingTextFamilies(), QStringList());
    setRecorderTypes(
        {recorderTypeWith(recorderType(0).name, {{"Door Probe Temperature", "\u00B0C"},
                                                 {"Relative Humidity", "%RH"},
                                                 {"Cold Room Air Temperature", "\u00B0C"},
                                                 {"Evaporator Coil Probe", "\u2103"}})});
    user().Fahrenheit = kTrue; // on before the window opens
    sim::SimRecorderConfig config;
    config.typeChannels = 4;
    config.channelSwitches = 0x0f;
    m_ports.add(simPath(1), config);
    m_main->show();
    frmrealtime* window = linkedWindow(0, 0);
    ASSERT_NE(window, nullptr);
    window->stopPollTimer();
    LiveViews& live = *window->liveViews();
    for (int k = 0; k < 4; ++k) {
        QSignalSpy spy(&live, &LiveViews::pollTickDone);
        live.PollTick();
        ASSERT_TRUE(spy.wait(kWaitMs));
    }
    EXPECT_EQ(window->SSTab1()->tabText(3), QStringLiteral("Evaporator Coil Probe ") + kDegreesF);
    EXPECT_EQ(window->Text1(4)->text(), QStringLiteral("140.00")); // the simulator's 60 °C

    QWidget* page = live.SSTab3()->widget(0);
    page->resize(page->minimumSize());
    live.flushLayout();
    const double width = live.Pic1()->sizeInTwips().width();
    for (double place : {0.0, 0.5, 1.0}) {
        live.chartPress(width * place);
        const QStringList faults = textLayoutFaults(*page);
        EXPECT_TRUE(faults.isEmpty()) << "cursor at " << place << ":\n"
                                      << faults.join(u'\n').toStdString();
    }
    QWidget* lower = live.SSTab3();
    std::vector<DrawnText> upper;
    for (const DrawnText& t : drawnTexts(*window))
        if (!lower->geometry().contains(
                lower->parentWidget()->mapFrom(window, t.rect.center().toPoint())))
            upper.push_back(t);
    const QStringList faults = textLayoutFaults(upper);
    EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();

    const QString shots = qEnvironmentVariable("KORVALO_SCREENSHOT_DIR");
    if (!shots.isEmpty()) {
        for (QMdiSubWindow* sub : m_main->mdiArea()->subWindowList())
            if (sub->widget() == window)
                sub->showMaximized();
        live.chartPress(width * 0.02); // a polled sample: the readout shows its values
        QTest::qWait(400);
        QDir().mkpath(shots);
        m_main->grab().save(shots + QStringLiteral("/realtime-fahrenheit.png"));
        live.SSTab3()->setCurrentIndex(1);
        QTest::qWait(200);
        m_main->grab().save(shots + QStringLiteral("/realtime-fahrenheit-sheet.png"));
        live.SSTab3()->setCurrentIndex(0);
    }
}

} // namespace
} // namespace korvalo::test
