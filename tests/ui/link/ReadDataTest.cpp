/*
 * Downloads stored records from a simulated recorder on COM1 through the Read Data command and
 * checks the dataset left in the user record. A test links first with linkTo(), which sets
 * m_device, and then calls readData(), which scripts the segment dialog, starts the command and
 * waits for its finished signal. Dialog contents and progress values are kept on the way for later
 * checks. A successful download replaces the samples, while the failing ones tested here leave
 * them as they were.
 */
#include "support/ui/LinkFixture.h"

#include "core/link/DownloadBlocks.h"
#include "core/state/User.h"
#include "ui/link/LinkService.h"
#include "ui/link/ReadDataCommand.h"
#include "ui/link/frmhistorytime.h"
#include "ui/realtime/frmrealtime.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QSignalSpy>
#include <QTimer>

#include <functional>

namespace korvalo::test {
namespace {

// The longest real time to wait for the end of a download. It is a limit for a hanging test, not
// an expected duration.
constexpr int kWaitMs = 20000;

// The words count over both channels, so 200 words are 100 records. The fixed start clock lets the
// cases spell out their times: at 60 seconds, record 36 is stamped 08:36:00.
sim::SimRecorderConfig recorderWith(int words, int interval = 60) {
    sim::SimRecorderConfig config;
    config.storedWords = words;
    config.intervalSeconds = interval;
    config.startClock = QDateTime(QDate(2006, 5, 7), QTime(8, 0, 0));
    return config;
}

// Takes the simulator's raw word for this record and slot through the conversion and rounding
// expected of the download, so the tests need no table of values.
float expectedValue(int record, int slot) {
    return roundToHundredths(storedWordValue(sim::SimRecorder::sampleWord(record, slot)));
}

class ReadData : public LinkFixture {
public:
    // The lambdas in the case tables are not members of the fixture, so they reach the simulated
    // ports through this.
    SimPorts& ports() { return m_ports; }

    // Links with port choice 0 and type 0. m_device points to the device held by m_ports, so a
    // test can set faults and read the requests later. The result can be null, and callers assert
    // on it.
    frmrealtime* linkTo(const sim::SimRecorderConfig& config) {
        m_device = &m_ports.add(simPath(1), config);
        return linkedWindow(0, 0);
    }

    // Runs Read Data; the dialog is answered by `answer` (default: Ok on the preselection).
    bool readData(std::function<void(frmhistorytime&)> answer = {}) {
        // Replaces the running of the dialog by a script. The answer is captured by value because
        // the service keeps this function after readData() has returned.
        m_main->services().runSegmentDialog = [this, answer](frmhistorytime& dialog) {
            ++m_dialogs_shown;
            m_prompt = dialog.PromptText;
            // The lists and the preselection are copied before the answer is given, since the
            // answer changes the boxes.
            for (int i = 0; i < 2; ++i) {
                m_lists[i].clear();
                for (int k = 0; k < dialog.Combo1(i)->count(); ++k)
                    m_lists[i] << dialog.Combo1(i)->itemText(k);
                m_preselected[i] = dialog.Combo1(i)->currentIndex();
            }
            if (answer)
                answer(dialog);
            else
                dialog.Command1_Click();
        };
        // Set up before the command starts, so that the finished signal cannot be missed.
        QSignalSpy spy(&linkService(*m_main), &LinkService::readDataFinished);
        QProgressBar* bar = m_main->findChild<QProgressBar*>(QStringLiteral("PrgB1"));
        if (bar) {
            // The guard object ends the connection when the fixture's own members go, before the
            // main window of the base class, so a late change of the bar cannot reach a destroyed
            // vector. Each readData() call connects again, so m_progress is exact just for a test
            // that reads once.
            QObject::connect(bar, &QProgressBar::valueChanged, &m_progressGuard,
                             [this](int value) { m_progress.push_back(value); });
        }
        readCommand(*m_main);
        EXPECT_TRUE(spy.wait(kWaitMs));
        // The signal's first argument tells success. A wait that ran out leaves the spy empty and
        // counts as failure.
        return !spy.isEmpty() && spy.first().first().toBool();
    }

    // The codes of the requests since the download began.
    QList<int> codesSince(int first) const { return requestCodes(*m_device).mid(first); }

    // Both numbers are segment indices with 0 as the oldest: "from" picks a start time in the
    // first box, "to" an end time in the second.
    void choose(frmhistorytime& dialog, int from, int to) {
        dialog.Combo1(0)->setCurrentIndex(from);
        dialog.Combo1(1)->setCurrentIndex(to);
        dialog.Command1_Click();
    }

    sim::SimDevice* m_device = nullptr;
    int m_dialogs_shown = 0;
    QString m_prompt;
    QStringList m_lists[2];
    int m_preselected[2] = {-1, -1};
    std::vector<int> m_progress;
    // Declared after m_progress and so destroyed before it, which cuts the connection while the
    // vector still exists.
    QObject m_progressGuard;
};

// One choice of segments and what it should download. Segments count from the oldest, blocks from
// the newest, so of n segments number s is block n - 1 - s. With 640 words there are five, and
// segments 2 to 3 are blocks 2 and 1, requested in rising order as {1, 2}. firstRecord counts from
// the oldest stored record.
struct SegmentChoiceCase {
    const char* name;
    int words;
    int from, to;
    std::vector<int> blocks;
    int firstRecord, count;
    const char* firstTime;
    const char* lastTime;
};

class ReadDataSegments : public ReadData,
                         public ::testing::WithParamInterface<SegmentChoiceCase> {};

TEST_P(ReadDataSegments, ChosenBlocksBecomeTheDataset) {
    const SegmentChoiceCase& c = GetParam();
    frmrealtime* window = linkTo(recorderWith(c.words));
    ASSERT_NE(window, nullptr);
    window->Text6()->setText(QStringLiteral("Cellar"));
    // The link has already sent requests. This count separates them from the download's, which
    // start at index "before".
    const int before = static_cast<int>(requestCodes(*m_device).size());
    ASSERT_TRUE(readData([&](frmhistorytime& d) { choose(d, c.from, c.to); }));

    // One request with code 0x02 comes first, then one with code 0x01 for each block. A poll of
    // the real-time window in between would break the equality.
    QList<int> expected{0x02};
    for (size_t i = 0; i < c.blocks.size(); ++i)
        expected << 0x01;
    EXPECT_EQ(codesSince(before), expected); // no poll in between
    const auto& requests = m_device->requests();
    // The third byte of a block request is the block number. The + 1 steps over the 0x02 request.
    for (size_t i = 0; i < c.blocks.size(); ++i)
        EXPECT_EQ(static_cast<uint8_t>(requests[before + 1 + int(i)][2]), c.blocks[i]);

    const UserRecord& u = user();
    ASSERT_EQ(u.SampleCount, c.count);
    EXPECT_EQ(u.SampleTime[0], c.firstTime);
    EXPECT_EQ(u.SampleTime[c.count - 1], c.lastTime);
    for (int r = 0; r < c.count; ++r) {
        ASSERT_FLOAT_EQ(u.SampleValue[r][0], expectedValue(c.firstRecord + r, 0)) << r;
        ASSERT_FLOAT_EQ(u.SampleValue[r][1], expectedValue(c.firstRecord + r, 1)) << r;
        // The recorder has two channels, so the third slot must stay zero.
        ASSERT_EQ(u.SampleValue[r][2], 0.0f);
    }
    EXPECT_EQ(u.ViewCount, std::min(128, c.count)); // the historical window narrows it to the data
    EXPECT_EQ(u.DataTitle, "Cellar");
    EXPECT_EQ(u.RecorderName, "TH-2");
    EXPECT_EQ(u.ChannelCount, 2);
    EXPECT_EQ(u.ChannelInfo[1].Number, "2");
    EXPECT_EQ(u.ChannelInfo[1].Name, "Humidity");
    EXPECT_EQ(u.ChannelInfo[1].Unit, "%RH");
    EXPECT_TRUE(m_main->commandEnabled(Command::Save));
    EXPECT_TRUE(m_main->commandEnabled(Command::History));
    EXPECT_NE(m_main->historyWindow(), nullptr);
    // The poll must be running again by the end of the download.
    EXPECT_TRUE(window->pollTimerActive());
    EXPECT_TRUE(m_main->statusPanel(1).isEmpty());
    // Progress: 1% before the first block, back to 0 at the end.
    ASSERT_FALSE(m_progress.empty());
    EXPECT_EQ(m_progress.front(), 1);
    EXPECT_EQ(m_progress.back(), 0);
}

// A segment is 128 words, or 64 records of two channels, and the oldest one takes the remainder.
// 200 words give 72 + 128, so the segments hold 36 and 64 records and the second starts at 08:36.
// 256 words leave no remainder and give two full segments. Of 640 words, segment 2 starts at
// record 2 x 64 = 128, which is 10:08.
INSTANTIATE_TEST_SUITE_P(Cases, ReadDataSegments,
                         ::testing::Values(SegmentChoiceCase{"WorkedExampleBoth",
                                                             200,
                                                             0,
                                                             1,
                                                             {0, 1},
                                                             0,
                                                             100,
                                                             "2006-05-07 08:00:00",
                                                             "2006-05-07 09:39:00"},
                                           SegmentChoiceCase{"WorkedExampleOldest",
                                                             200,
                                                             0,
                                                             0,
                                                             {1},
                                                             0,
                                                             36,
                                                             "2006-05-07 08:00:00",
                                                             "2006-05-07 08:35:00"},
                                           SegmentChoiceCase{"WorkedExampleNewest",
                                                             200,
                                                             1,
                                                             1,
                                                             {0},
                                                             36,
                                                             64,
                                                             "2006-05-07 08:36:00",
                                                             "2006-05-07 09:39:00"},
                                           SegmentChoiceCase{"MultipleOf128",
                                                             256,
                                                             0,
                                                             1,
                                                             {0, 1},
                                                             0,
                                                             128,
                                                             "2006-05-07 08:00:00",
                                                             "2006-05-07 10:07:00"},
                                           SegmentChoiceCase{"SegmentsTwoToThreeOfFive",
                                                             640,
                                                             2,
                                                             3,
                                                             {1, 2},
                                                             128,
                                                             128,
                                                             "2006-05-07 10:08:00",
                                                             "2006-05-07 12:15:00"}),
                         [](const auto& instance) { return std::string(instance.param.name); });

TEST_F(ReadData, SegmentDialogShowsTheDirectory) {
    ASSERT_NE(linkTo(recorderWith(200)), nullptr);
    ASSERT_TRUE(readData());
    // The span in the prompt ends at 09:40, one interval after the last record at 09:39: 100
    // records of one minute are counted from 08:00.
    EXPECT_EQ(m_prompt,
              QString::fromUtf8("  Recorder's Historical Data Is Form2006-05-07 08:00:00To"
                                "2006-05-07 09:40:00\xEF\xBC\x8CPlease Select Data Segment"));
    EXPECT_EQ(m_lists[0], (QStringList{"2006-05-07 08:00:00", "2006-05-07 08:36:00"}));
    EXPECT_EQ(m_lists[1], (QStringList{"2006-05-07 08:35:00", "2006-05-07 09:39:00"}));
    // The first start and the last end are preselected, so a plain Ok downloads all 100 records.
    EXPECT_EQ(m_preselected[0], 0);
    EXPECT_EQ(m_preselected[1], 1);
    EXPECT_EQ(user().SegmentCount, 2);
    EXPECT_EQ(user().SampleCount, 100);
}

TEST_F(ReadData, DelayedStartShiftsEveryTime) {
    sim::SimRecorderConfig config = recorderWith(200);
    // The delay of 3600 seconds moves each time by one hour: record 0 from 08:00 to 09:00, record
    // 99 from 09:39 to 10:39.
    config.delayedStart = true;
    config.startDelaySeconds = 3600;
    ASSERT_NE(linkTo(config), nullptr);
    ASSERT_TRUE(readData());
    ASSERT_EQ(user().SampleCount, 100);
    EXPECT_EQ(user().SampleTime[0], "2006-05-07 09:00:00");
    EXPECT_EQ(user().SampleTime[99], "2006-05-07 10:39:00");
}

TEST_F(ReadData, ValueWordsAreSignedFixedPoint) {
    ASSERT_NE(linkTo(recorderWith(4)), nullptr);
    // Four words make two records of two channels. A word is a signed number of 1/256 units:
    // 0xFF00 is -256 / 256 = -1 and 0x0180 is 384 / 256 = 1.5. 0x8001 is -127.996, which rounds to
    // -128, while 0x8000 is expected as +128.
    m_ports.recorder(simPath(1)).setStoredWords({0x8000, 0x8001, 0xFF00, 0x0180});
    ASSERT_TRUE(readData());
    ASSERT_EQ(user().SampleCount, 2);
    EXPECT_FLOAT_EQ(user().SampleValue[0][0], 128.0f);
    EXPECT_FLOAT_EQ(user().SampleValue[0][1], -128.0f);
    EXPECT_FLOAT_EQ(user().SampleValue[1][0], -1.0f);
    EXPECT_FLOAT_EQ(user().SampleValue[1][1], 1.5f);
}

TEST_F(ReadData, WrapAroundAboveThresholdReadsTheNewestRecords) {
    sim::SimRecorderConfig config = recorderWith(28000, 1);
    config.wrap = true;
    config.capacityWords = 28160;
    config.startClock = QDateTime();
    ASSERT_NE(linkTo(config), nullptr);
    ASSERT_TRUE(readData([&](frmhistorytime& d) {
        // The last entry is the newest segment. Choosing it as both start and end asks for one
        // block.
        const int last = d.Combo1(1)->count() - 1;
        choose(d, last, last);
    }));
    // 28000 / 128 = 218.75, rounded up to 219 because the oldest, partial segment counts too.
    EXPECT_EQ(user().SegmentCount, 219); // the directory counts every word
    ASSERT_EQ(user().SampleCount, 64);
    // 28000 words are 14000 records, so the newest is 13999 and the 64 records of the segment
    // start at 13936.
    const int newest = 28000 / 2 - 1;
    EXPECT_FLOAT_EQ(user().SampleValue[63][0], expectedValue(newest, 0));
    EXPECT_FLOAT_EQ(user().SampleValue[0][1], expectedValue(newest - 63, 1));
}

// Endings that leave the dataset as it was.
struct FailedReadCase {
    const char* name;
    // Runs once linked and before the command, for faults that must already be there when the
    // first request goes out.
    std::function<void(ReadData&, sim::SimDevice&, frmrealtime&)> before;
    std::function<void(sim::SimDevice&, frmhistorytime&)> answer; // empty: no dialog expected
    QStringList messages;
};

class ReadDataFails : public ReadData, public ::testing::WithParamInterface<FailedReadCase> {};

TEST_P(ReadDataFails, DatasetUnchangedAndPollRestarted) {
    const FailedReadCase& c = GetParam();
    frmrealtime* window = linkTo(recorderWith(640));
    ASSERT_NE(window, nullptr);
    // Planted values that no download here would produce. Finding them again afterwards shows that
    // the dataset was not written.
    user().SampleCount = 7;
    user().SampleTime[0] = QStringLiteral("kept");
    if (c.before)
        c.before(*this, *m_device, *window);
    // A case without an answer still needs a way out if the dialog does open, so the script then
    // presses Cancel.
    const bool succeeded = readData([&](frmhistorytime& d) {
        if (c.answer)
            c.answer(*m_device, d);
        else
            d.Command2_Click();
    });
    EXPECT_FALSE(succeeded);
    EXPECT_EQ(m_dialogs.messages(), c.messages);
    // "Cancel" is the one case that has no answer function and yet expects the dialog. The others
    // without an answer must end before it is shown.
    EXPECT_EQ(m_dialogs_shown, c.answer ? 1 : (c.name == std::string("Cancel") ? 1 : 0));
    EXPECT_EQ(user().SampleCount, 7);
    EXPECT_EQ(user().SampleTime[0], "kept");
    EXPECT_FALSE(m_main->commandEnabled(Command::Save));
    EXPECT_TRUE(window->pollTimerActive());
    EXPECT_TRUE(m_main->statusPanel(1).isEmpty());
    QProgressBar* bar = m_main->findChild<QProgressBar*>(QStringLiteral("PrgB1"));
    ASSERT_NE(bar, nullptr);
    // A download that ends early must also put the bar back to 0.
    EXPECT_EQ(bar->value(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReadDataFails,
    ::testing::Values(FailedReadCase{"StatusUnanswered",
                                     [](ReadData&, sim::SimDevice& d, frmrealtime&) {
                                         // Silent before the command starts, so already the 0x02
                                         // request fails and the dialog is not reached.
                                         d.faults().silent = true;
                                     },
                                     {},
                                     {"Link Timeout!"}},
                      FailedReadCase{"NoData",
                                     [](ReadData& fixture, sim::SimDevice&, frmrealtime&) {
                                         // With no stored words there is nothing to choose from,
                                         // and the message comes in place of the dialog.
                                         fixture.ports().recorder(simPath(1)).setStoredWords({});
                                     },
                                     {},
                                     {"No Data"}},
                      FailedReadCase{"NoChannelSwitchedOn",
                                     [](ReadData&, sim::SimDevice&, frmrealtime& w) {
                                         // Check1() may return null for a channel that the window
                                         // does not have, so each box is tested before it is
                                         // switched off.
                                         for (int i = 0; i < 4; ++i)
                                             if (w.Check1(i))
                                                 w.Check1(i)->setChecked(false);
                                     },
                                     {},
                                     {"No Data"}},
                      FailedReadCase{"Cancel", {}, {}, {}},
                      FailedReadCase{"BlockFailsThreeTimes",
                                     {},
                                     [](sim::SimDevice& d, frmhistorytime& dialog) {
                                         // Set while the dialog is open, when the 0x02 request has
                                         // already been answered, so the silence meets the first
                                         // block. With -1 it lasts through all three tries.
                                         d.faults().faultyRequests = -1;
                                         d.faults().silent = true;
                                         dialog.Command1_Click();
                                     },
                                     {"Link Timeout!"}},
                      FailedReadCase{"CablePulledMidDownload",
                                     {},
                                     [](sim::SimDevice& d, frmhistorytime& dialog) {
                                         // Also set inside the dialog. Ok on the preselection asks
                                         // for all five blocks, and the cable goes before they
                                         // have all arrived, so the blocks read until then must
                                         // not reach the dataset.
                                         d.faults().pullCableAfter = 2;
                                         dialog.Command1_Click();
                                     },
                                     {"Link Timeout!"}},
                      FailedReadCase{"StartAfterEndThenCancel",
                                     {},
                                     [](sim::SimDevice&, frmhistorytime& dialog) {
                                         // Segment 3 starts after segment 1 ends, so Ok shows the
                                         // message and gives no choice. The script must then
                                         // cancel, as the dialog is still waiting for an answer.
                                         dialog.Combo1(0)->setCurrentIndex(3);
                                         dialog.Combo1(1)->setCurrentIndex(1);
                                         dialog.Command1_Click(); // refused, the dialog stays
                                         EXPECT_FALSE(dialog.choice());
                                         dialog.Command2_Click();
                                     },
                                     {"Start Time>End Time"}}),
    [](const auto& instance) { return std::string(instance.param.name); });

} // namespace
} // namespace korvalo::test

namespace korvalo::test {
namespace {

// A block is tried three times: two silent tries still give the block, three end the download.
TEST_F(ReadData, BlockRetriesStopAtTheThirdFailedTry) {
    const struct {
        int silentTries;
        bool succeeds;
    } cases[] = {{2, true}, {3, false}};
    // Linked once for both passes, so each pass has to restore whatever it changes on the device
    // and in the dialogs.
    ASSERT_NE(linkTo(recorderWith(200)), nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.silentTries);
        m_dialogs.shown.clear();
        // Planted again in each pass, because the successful one leaves 100 here.
        user().SampleCount = 7;
        const bool succeeded = readData([&](frmhistorytime& dialog) {
            // The faults start once the dialog is open, so they use up tries of a block and not of
            // the request before it. After two silent tries the third brings the block; after
            // three the download gives up.
            m_device->faults().silent = true;
            m_device->faults().faultyRequests = c.silentTries;
            dialog.Command1_Click();
        });
        EXPECT_EQ(succeeded, c.succeeds);
        EXPECT_EQ(user().SampleCount, c.succeeds ? 100 : 7);
        if (c.succeeds) {
            EXPECT_TRUE(m_dialogs.shown.empty());
        } else {
            ASSERT_EQ(m_dialogs.shown.size(), 1u);
            EXPECT_EQ(m_dialogs.shown[0].text, "Link Timeout!");
            EXPECT_EQ(m_dialogs.shown[0].title, "Warnning");
        }
        // Default faults make the device answer again, which the next pass needs for its first
        // request.
        m_device->faults() = sim::SimFaults{};
    }
}

} // namespace
} // namespace korvalo::test

namespace korvalo::test {
namespace {

// A wrap-around memory above 27500 words: its span counts 512 words less than its segments, so
// the oldest segments' records fall before the span (W = 27600, two channels: the span holds
// 13544 records, the 216 segments 13800).
class ReadDataOverwritten : public ReadData {
protected:
    // Links to the wrapped memory and then plants a dataset, so a test can tell an untouched
    // record from a downloaded one. The 512 words by which the span is shorter are 256 records of
    // two channels: 13800 - 13544 = 256.
    frmrealtime* linkToWrappedMemory() {
        sim::SimRecorderConfig config = recorderWith(27600, 1);
        config.wrap = true;
        config.capacityWords = 28160;
        config.startClock = QDateTime();
        frmrealtime* window = linkTo(config);
        if (window) {
            user().SampleCount = 7;
            user().SampleTime[0] = QStringLiteral("kept");
        }
        return window;
    }
};

// Segment 0 is the remainder, 13800 - 215 x 64 = 40 records, and segment 1 has 64. These 104 all
// lie among the 256 oldest, which fall before the span, so nothing is left to keep.
TEST_F(ReadDataOverwritten, SegmentsWithNoKeptRecordShowNoDataAndKeepTheDataset) {
    frmrealtime* window = linkToWrappedMemory();
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(readData([&](frmhistorytime& d) { choose(d, 0, 1); }));
    EXPECT_EQ(m_dialogs.messages(), QStringList{"No Data"});
    EXPECT_EQ(user().SampleCount, 7);
    EXPECT_EQ(user().SampleTime[0], "kept");
    EXPECT_FALSE(m_main->commandEnabled(Command::Save));
    EXPECT_TRUE(window->pollTimerActive());
    EXPECT_TRUE(m_main->statusPanel(1).isEmpty());
}

TEST_F(ReadDataOverwritten, SkippedRecordsAreNamedInPanelOneAfterTheDownload) {
    ASSERT_NE(linkToWrappedMemory(), nullptr);
    // Segments 0 .. 5 hold 40 + 5 x 64 = 360 records; the span keeps the newest 104.
    ASSERT_TRUE(readData([&](frmhistorytime& d) { choose(d, 0, 5); }));
    EXPECT_TRUE(m_dialogs.messages().isEmpty()) << m_dialogs.messages().join('|').toStdString();
    EXPECT_EQ(user().SampleCount, 104);
    // 360 - 104 = 256 records skipped. Unlike after other downloads, panel 1 keeps its text at the
    // end, as the note would otherwise be lost.
    EXPECT_EQ(m_main->statusPanel(1),
              "256 records of the chosen segments were skipped: the recorder was overwriting them");
    // A picture of the main window with the note, when asked for.
    const QString folder = qEnvironmentVariable("KORVALO_SCREENSHOT_DIR");
    if (!folder.isEmpty()) {
        m_main->show();
        m_main->grab().save(QDir(folder).filePath(QStringLiteral("read-data-skipped.png")));
    }
}

// The two newest segments hold 2 x 64 = 128 records, far from the 256 oldest ones. All are kept,
// so no note may appear even though the memory has wrapped.
TEST_F(ReadDataOverwritten, NewestSegmentsSkipNothingAndLeavePanelOneEmpty) {
    ASSERT_NE(linkToWrappedMemory(), nullptr);
    ASSERT_TRUE(readData([&](frmhistorytime& d) {
        const int last = d.Combo1(1)->count() - 1;
        choose(d, last - 1, last);
    }));
    EXPECT_EQ(user().SampleCount, 128);
    EXPECT_TRUE(m_main->statusPanel(1).isEmpty());
}

} // namespace
} // namespace korvalo::test
