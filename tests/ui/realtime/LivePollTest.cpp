/*
 * Polls the simulated two-channel recorder "TH-2" tick by tick and checks what one sample does on
 * its way through the sheet, chart, warn list, journal and record file. Each test links a window,
 * stops its timer and then calls tick(), which waits until the asynchronous poll has reported its
 * result. Samples gather in the live buffer and the journal until Unlink, Quit or OK in the record
 * dialog turns them into a .vrd file. The tests then read that file back, and several also check
 * that the journal is gone.
 */
#include "support/ui/LinkFixture.h"

#include "core/files/DataFile.h"
#include "core/realtime/LiveJournal.h"
#include "core/state/User.h"
#include "ui/chart/ChartCanvas.h"
#include "ui/realtime/LiveViews.h"
#include "ui/realtime/OnlineRecordRecovery.h"
#include "ui/realtime/frmrealtime.h"
#include "ui/realtime/frmrecord.h"

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTableView>
#include <QTimeEdit>
#include <QTimer>

namespace korvalo::test {
namespace {

// Upper bound in milliseconds for one poll. The wait ends as soon as the signal arrives, so only a
// poll that never reports costs the full 20 s.
constexpr int kWaitMs = 20000;

class LivePoll : public LinkFixture {
protected:
    // The order matters: the journal flag is set before the base SetUp runs, and the simulated
    // port is added before linkedWindow links to it. A fatal assertion here makes GoogleTest skip
    // the test body, so the tests can use m_window and m_live without checking them.
    void SetUp() override {
        m_journalSyncToDisk = false;
        LinkFixture::SetUp();
        m_device = &m_ports.add(simPath(1));
        m_window = linkedWindow(0, 0);
        ASSERT_NE(m_window, nullptr);
        // The test drives the ticks itself.
        m_window->stopPollTimer();
        m_live = m_window->liveViews();
        ASSERT_NE(m_live, nullptr);
    }
    // Gives the success flag carried by pollTickDone. The spy is connected before the poll starts,
    // and its wait runs the event loop in which the poll finishes. A timeout records a test
    // failure and gives false, whereas a poll that reports failure gives false without failing the
    // test, which the link error tests rely on.
    bool tick() {
        QSignalSpy spy(m_live, &LiveViews::pollTickDone);
        m_live->PollTick();
        EXPECT_TRUE(spy.wait(kWaitMs));
        return !spy.isEmpty() && spy.first().first().toBool();
    }
    // Sorted by name; as the names start with year, month and day, that is also order of time. A
    // folder that does not exist gives an empty list.
    QStringList recordFiles() const {
        return QDir(m_appDir.path()).entryList({QStringLiteral("*.vrd")}, QDir::Files, QDir::Name);
    }
    // Installs the answer first, then runs the command that opens the dialog. The lambda copies
    // its arguments because it stays in the services after this method has returned.
    void answerRecordDialog(const QTime& interval, bool refresh, bool record) {
        m_main->services().runRecordDialog = [=](frmrecord& dialog) {
            dialog.DTP1()->setTime(interval);
            dialog.Check1(1)->setChecked(refresh);
            dialog.Check1(2)->setChecked(record);
            dialog.Command1_Click();
        };
        m_main->run(Command::Record);
    }

    // Points into m_ports; faults set through it act on the ticks that follow.
    sim::SimDevice* m_device = nullptr;
    frmrealtime* m_window = nullptr;
    // Belongs to the linked window, so the tests read it only before Unlink or the end of the main
    // window.
    LiveViews* m_live = nullptr;
};

TEST_F(LivePoll, TickAddsASampleRowAndRedrawsTheChart) {
    ASSERT_TRUE(tick());
    ASSERT_TRUE(tick());
    EXPECT_EQ(m_live->LenValues2(), 2);
    EXPECT_EQ(m_live->RecordLen(), 2);
    const auto* sheet = m_live->MSFlG1()->model();
    ASSERT_EQ(sheet->rowCount(), 2);
    // The first column counts samples from 1, so model row 1 reads "2".
    EXPECT_EQ(sheet->index(1, 0).data().toString(), "2");
    const QString time = sheet->index(1, 1).data().toString();
    EXPECT_TRUE(QDateTime::fromString(time, "yyyy-MM-dd HH:mm:ss").isValid()) << time.toStdString();
    EXPECT_EQ(sheet->headerData(2, Qt::Horizontal).toString(), m_window->channelLabel(0));
    EXPECT_EQ(m_main->statusPanel(2), "Link Ok");
    // The view spans 128 samples, 0 to 127, even while only two exist.
    EXPECT_EQ(m_live->LiveViewStart, 0);
    EXPECT_EQ(m_live->LiveViewEnd, 127);
    EXPECT_EQ(m_live->Label1()->text(), sheet->index(0, 1).data().toString());
    EXPECT_TRUE(m_live->Label2()->text().isEmpty()); // sample 127 does not exist yet
    // Legend values show the newest sample.
    EXPECT_EQ(m_live->Label3(8)->text(), sheet->index(1, 2).data().toString());
}

TEST_F(LivePoll, SampleTimesAndTheirFileComeFromTheServicesWallClock) {
    // A virtual clock just before midnight: the times shown are its readings, not the computer's.
    QDateTime now(QDate(2031, 7, 4), QTime(23, 59, 58));
    // Captured by reference, so moving "now" forward changes what the next tick reads.
    m_main->services().localNow = [&now] { return now; };
    ASSERT_TRUE(tick());
    now = now.addSecs(5);
    ASSERT_TRUE(tick());
    const auto* sheet = m_live->MSFlG1()->model();
    ASSERT_EQ(sheet->rowCount(), 2);
    EXPECT_EQ(sheet->index(0, 1).data().toString(), "2031-07-04 23:59:58");
    EXPECT_EQ(sheet->index(1, 1).data().toString(), "2031-07-05 00:00:03");
    EXPECT_EQ(m_live->Label1()->text(), "2031-07-04 23:59:58");
    now = now.addSecs(60);
    m_main->run(Command::Unlink);
    // Named after the moment of writing, not after a sample: 00:00:03 plus 60 s is 00:01:03, with
    // hyphens in place of the colons.
    EXPECT_EQ(recordFiles(), QStringList{"2031-07-05 00-01-03.vrd"});
    const auto file = readDataFile(QDir(m_appDir.path()).filePath("2031-07-05 00-01-03.vrd"));
    ASSERT_TRUE(file.ok());
    EXPECT_EQ(file.content.SampleTime,
              (std::vector<QString>{"2031-07-04 23:59:58", "2031-07-05 00:00:03"}));
}

TEST_F(LivePoll, TwoFailedTicksInARowShowLinkError) {
    ASSERT_TRUE(tick());
    m_device->faults().silent = true;
    // One failure alone must leave the panel at "Link Ok"; the second in a row changes it, and a
    // single good tick changes it back.
    EXPECT_FALSE(tick());
    EXPECT_EQ(m_main->statusPanel(2), "Link Ok");
    EXPECT_FALSE(tick());
    EXPECT_EQ(m_main->statusPanel(2), "Link Error");
    EXPECT_EQ(m_live->LenValues2(), 1); // a failed poll adds nothing
    m_device->faults().silent = false;
    EXPECT_TRUE(tick());
    EXPECT_EQ(m_main->statusPanel(2), "Link Ok");
}

TEST_F(LivePoll, UnlinkWritesThePendingSamplesToAFile) {
    m_window->Text6()->setText(QStringLiteral("Cellar"));
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(tick());
    m_main->run(Command::Unlink);
    const QStringList files = recordFiles();
    ASSERT_EQ(files.size(), 1);
    const auto file = readDataFile(QDir(m_appDir.path()).filePath(files[0]));
    ASSERT_TRUE(file.ok());
    EXPECT_EQ(file.content.SampleCount, 3);
    EXPECT_EQ(file.content.DataTitle, "Cellar");
    EXPECT_EQ(file.content.RecorderName, "TH-2");
    EXPECT_EQ(file.content.ChannelCount, 2);
    EXPECT_EQ(file.content.ChannelInfo[1].Unit, "%RH");
    EXPECT_FALSE(QFile::exists(LiveJournal::pathIn(m_appDir.path())));
}

TEST_F(LivePoll, TickBeforeTheViewsWerePreparedKeepsEveryChannel) {
    m_live->PrepareLiveViews(0); // as if the first recorder read had not completed
    ASSERT_TRUE(tick());
    const auto* sheet = m_live->MSFlG1()->model();
    // Number, time and two channels: the tick itself has to bring the views from zero channels to
    // the recorder's two.
    ASSERT_EQ(sheet->columnCount(), 4);
    EXPECT_EQ(sheet->headerData(3, Qt::Horizontal).toString(), m_window->channelLabel(1));
    EXPECT_FALSE(sheet->index(0, 3).data().toString().isEmpty());
    m_main->run(Command::Unlink);
    ASSERT_EQ(recordFiles().size(), 1);
    EXPECT_EQ(readDataFile(QDir(m_appDir.path()).filePath(recordFiles()[0])).content.ChannelCount,
              2);
}

TEST_F(LivePoll, ExitWritesThePendingSamplesToAFile) {
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(tick());
    m_main->run(Command::Quit);
    m_main.reset(); // as the application ends
    ASSERT_EQ(recordFiles().size(), 1);
    EXPECT_EQ(readDataFile(QDir(m_appDir.path()).filePath(recordFiles()[0])).content.SampleCount,
              3);
    EXPECT_FALSE(QFile::exists(LiveJournal::pathIn(m_appDir.path())));
}

TEST_F(LivePoll, CablePulledDuringPollingLosesNothingRecorded) {
    for (int i = 0; i < 2; ++i)
        ASSERT_TRUE(tick());
    m_device->faults().pullCableAfter = 0;
    EXPECT_FALSE(tick());
    EXPECT_FALSE(tick());
    EXPECT_EQ(m_main->statusPanel(2), "Link Error");
    // The samples wait in the journal until the window goes.
    EXPECT_TRUE(QFile::exists(LiveJournal::pathIn(m_appDir.path())));
    // The recorder no longer answers, so the two samples in the file can only come from what was
    // kept before the cable went.
    m_main->run(Command::Unlink);
    ASSERT_EQ(recordFiles().size(), 1);
    EXPECT_EQ(readDataFile(QDir(m_appDir.path()).filePath(recordFiles()[0])).content.SampleCount,
              2);
}

TEST_F(LivePoll, RecordDialogOkSavesPendingSamplesAndRestartsTheBuffer) {
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(tick());
    answerRecordDialog(QTime(0, 0, 7), true, false);
    ASSERT_EQ(recordFiles().size(), 1);
    EXPECT_EQ(m_live->LenValues2(), 0);
    EXPECT_EQ(m_live->RecordLen(), 0);
    EXPECT_EQ(m_live->MSFlG1()->model()->rowCount(), 0);
    EXPECT_TRUE(m_window->pollTimerActive());
    EXPECT_EQ(m_window->pollTimer()->interval(), 7000);
    EXPECT_EQ(user().RecordInterval, 7);
    EXPECT_EQ(user().OnlineRecord, kFalse);
    // OK in the dialog started the timer again; it is stopped so that the next sample comes from
    // tick() alone.
    m_window->stopPollTimer();
    ASSERT_TRUE(tick());
    EXPECT_EQ(m_live->MSFlG1()->model()->index(0, 0).data().toString(), "1");
}

TEST_F(LivePoll, RecordDialogIntervalsAndStop) {
    answerRecordDialog(QTime(23, 59, 59), false, true);
    // 23 h 59 min 59 s is 86399 s, or 86399000 ms. Recording alone keeps the timer running, as
    // refresh alone does in the test above; with both boxes off it stops.
    EXPECT_EQ(m_window->pollTimer()->interval(), 86399000);
    EXPECT_TRUE(m_window->pollTimerActive());
    answerRecordDialog(QTime(0, 0, 5), false, false);
    EXPECT_FALSE(m_window->pollTimerActive());
    EXPECT_TRUE(recordFiles().isEmpty()); // nothing was polled, nothing written
}

TEST_F(LivePoll, ZoomAndCursorReadout) {
    for (int i = 0; i < 10; ++i)
        ASSERT_TRUE(tick());
    const double width = m_live->Pic1()->sizeInTwips().width();
    m_live->chartPress(width); // far right: sample 127, blank readout past the data
    EXPECT_EQ(m_live->Label7(0)->text(), "");
    // Flipped: the readout ends left of the line.
    const double twips = m_live->Pic1()->twipsPerPixel();
    // The label stands on whole pixels, so its place in twips may differ by up to one pixel's
    // worth.
    EXPECT_NEAR(m_live->Label5()->x() * twips, m_live->cursorLineX() - 1417.5, twips);
    m_live->chartPress(0);
    EXPECT_TRUE(m_live->Label7(0)->text().startsWith(m_window->channelLabel(0) + " "));
    EXPECT_EQ(m_live->Label5()->text(), m_live->MSFlG1()->model()->index(0, 1).data().toString());
    m_live->cmd_Click(1);
    // Zooming in cuts the view from 128 samples to 102; starting at sample 0 it ends at 101.
    EXPECT_EQ(m_live->LiveViewCount, 102);
    EXPECT_EQ(m_live->LiveViewEnd, 101);
}

TEST_F(LivePoll, JournalLeftBehindIsSavedAtStartAndTheOperatorTold) {
    {
        // The inner scope destroys the journal object before recovery opens the same path, leaving
        // just the file, as after a crash.
        OnlineRecordHeader header;
        header.title = QStringLiteral("Crash");
        header.channels = 1;
        LiveJournal journal(LiveJournal::pathIn(m_appDir.path()));
        ASSERT_TRUE(journal.restart(header, {}));
        ASSERT_TRUE(journal.append(QStringLiteral("2006-11-08 14:05:09"), LiveValues{1.0f}));
    }
    recoverOnlineRecords(*m_main);
    // Here the name comes from the time of the journal's sample, not from the present clock.
    ASSERT_TRUE(recordFiles().contains("2006-11-08 14-05-09.vrd"));
    ASSERT_EQ(m_dialogs.messages().size(), 1);
    EXPECT_TRUE(m_dialogs.messages()[0].contains("2006-11-08 14-05-09.vrd"));
}

// The limit boxes as the operator left them decide the warn rows of the next tick.
TEST_F(LivePoll, LimitBoxesDecideTheWarnRows) {
    // The four trailing spaces are part of the text compared.
    const QString outText = m_window->channelName(0) + QStringLiteral("Out Of Range    ");
    const struct {
        const char* up0;
        const char* down0;
        bool warned;
    } cases[] = {
        {"100", "-40", false}, // the simulated values lie well inside
        {"10", "-40", true},   // above the up limit
        {"100", "90", true},   // below the down limit
        {"high", "-40", true}, // not a number
    };
    // Wide limits for the humidity channel, so that only channel 0 can cause a warn row.
    m_window->Text1(2)->setText(QStringLiteral("100"));
    m_window->Text1(3)->setText(QStringLiteral("-40"));
    // Warn rows pile up from tick to tick: the four cases expect 0, 1, 2 and 3 rows in total.
    int rows = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.up0);
        m_window->Text1(0)->setText(QString::fromLatin1(c.up0));
        m_window->Text1(1)->setText(QString::fromLatin1(c.down0));
        ASSERT_TRUE(tick());
        const auto* warn = m_live->MSFlG2()->model();
        rows += c.warned ? 1 : 0;
        ASSERT_EQ(warn->rowCount(), rows);
        if (c.warned) {
            const int last = rows - 1;
            // The warn row carries the number of its sample, not its own: the first warn row comes
            // from the second tick and reads "2".
            EXPECT_EQ(warn->index(last, 0).data().toString(),
                      QString::number(m_live->LenValues2()));
            EXPECT_EQ(warn->index(last, warn->columnCount() - 1).data().toString(), outText);
        }
    }
}

// A file that cannot be written is named on the status bar and in the warn list, and its
// samples go into the next file that can be written.
TEST_F(LivePoll, UnwritableFileIsReportedAndKeptForTheNextTry) {
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(tick());
    const QString folder = m_appDir.path();
    // The journal file goes with the folder, so the three samples cannot be read back from its
    // path.
    ASSERT_TRUE(QDir(folder).removeRecursively());
    {
        QFile blocker(folder); // a plain file where the folder was: nothing can be created
        ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    }
    // OK tries to write the pending samples and fails, as the folder's path is now a plain file.
    answerRecordDialog(QTime(0, 0, 5), true, true);
    EXPECT_TRUE(m_main->statusPanel(1).contains(QStringLiteral("not written")))
        << m_main->statusPanel(1).toStdString();
    const auto* warn = m_live->MSFlG2()->model();
    ASSERT_EQ(warn->rowCount(), 1);
    EXPECT_EQ(warn->index(0, warn->columnCount() - 1).data().toString(), m_main->statusPanel(1));

    ASSERT_TRUE(QFile::remove(folder));
    ASSERT_TRUE(QDir().mkpath(folder));
    m_window->stopPollTimer();
    ASSERT_TRUE(tick());
    m_main->run(Command::Unlink);
    int samples = 0;
    // Summed over all files, so the test does not depend on how the samples are split: three kept
    // from the failed write plus one polled afterwards make 4.
    for (const QString& name : recordFiles())
        samples += readDataFile(QDir(folder).filePath(name)).content.SampleCount;
    EXPECT_EQ(samples, 4);
    EXPECT_FALSE(QFile::exists(LiveJournal::pathIn(folder)));
}

} // namespace
} // namespace korvalo::test
