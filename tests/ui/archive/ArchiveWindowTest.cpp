// The application's archive: downloads, files and polls go in without blocking anything, the
// browser opens a range as the dataset, and an archive that refuses writes is reported.
#include "support/ui/LinkFixture.h"

#include "core/archive/Archive.h"
#include "core/archive/ArchiveLocations.h"
#include "core/files/DataFile.h"
#include "core/realtime/LiveBuffer.h"
#include "core/realtime/LiveJournal.h"
#include "core/realtime/LiveMonitor.h"
#include "core/realtime/LiveSheets.h"
#include "core/realtime/OnlineArchive.h"
#include "core/state/DateTimeText.h"
#include "core/state/User.h"
#include "ui/archive/ArchiveService.h"
#include "ui/archive/frmarchive.h"
#include "ui/archive/frmaudit.h"
#include "ui/link/LinkService.h"
#include "ui/link/ReadDataCommand.h"
#include "ui/link/frmhistorytime.h"
#include "ui/realtime/LiveViews.h"
#include "ui/realtime/frmrealtime.h"

#include <QAction>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDir>
#include <QJsonObject>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTest>

#include <gmock/gmock.h>

#include <optional>

namespace korvalo::test {
namespace {

using ::testing::HasSubstr;

constexpr int kWaitMs = 20000;

sim::SimRecorderConfig recorderWith(int words) {
    sim::SimRecorderConfig config;
    config.storedWords = words;
    config.intervalSeconds = 60;
    config.startClock = QDateTime(QDate(2006, 5, 7), QTime(8, 0, 0));
    return config;
}

ArchiveTarget defaultTarget() {
    ArchiveTarget target;
    target.path = defaultArchivePath();
    return target;
}

// What the archive holds once its writer has tried everything the application handed it (the
// windows never wait for the writer; the test does).
qint64 archivedSamples(ArchiveService& service) {
    service.waitUntilTried();
    Archive archive(defaultTarget());
    if (!archive.open())
        return -1;
    QSqlQuery query(archive.database());
    if (!query.exec(QStringLiteral("SELECT COUNT(*) FROM samples")) || !query.next())
        return -1;
    return query.value(0).toLongLong();
}

// A poll stamps its sample to the second, and the archive keeps one value per channel and
// time: before the next poll the clock has to show another second than the newest sample (not
// a later one: a clock set back an hour must not stop the test for that hour).
void waitForAnotherSecond(LiveViews& live) {
    const LiveBuffer& buffer = live.monitor().buffer();
    ASSERT_GT(buffer.count(), 0);
    const QString newest = buffer.timeAt(buffer.count() - 1);
    while (dateTimeText(QDateTime::currentDateTime()) == newest)
        QTest::qWait(10);
}

void screenshot(QWidget& widget, const QString& name) {
    // For a look: KORVALO_SCREENSHOT_DIR=/tmp/shots build/bin/test_archiveui
    if (const QString folder = qEnvironmentVariable("KORVALO_SCREENSHOT_DIR"); !folder.isEmpty()) {
        widget.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&widget));
        widget.grab().save(QDir(folder).filePath(name));
    }
}

class ArchiveWindow : public LinkFixture {
protected:
    bool readData() {
        m_main->services().runSegmentDialog = [](frmhistorytime& dialog) {
            dialog.Command1_Click();
        };
        QSignalSpy spy(&linkService(*m_main), &LinkService::readDataFinished);
        readCommand(*m_main);
        EXPECT_TRUE(spy.wait(kWaitMs));
        return !spy.isEmpty() && spy.first().first().toBool();
    }
    frmrealtime* linkToRecorder(int words) {
        m_ports.add(simPath(1), recorderWith(words));
        return linkedWindow(0, 0);
    }
    QAction* menuAction(const char* menu, const char* item) {
        QMenu* found = m_main->menuBar()->findChild<QMenu*>(QString::fromLatin1(menu));
        return found ? found->findChild<QAction*>(QString::fromLatin1(item)) : nullptr;
    }
};

TEST_F(ArchiveWindow, TheMenusHoldTheArchiveItems) {
    QAction* keep = menuAction("view", "archivedownloads");
    ASSERT_NE(keep, nullptr);
    EXPECT_EQ(keep->text(), QStringLiteral("Archive Downloads(&A)"));
    EXPECT_TRUE(keep->isCheckable());
    EXPECT_TRUE(keep->isChecked());
    QMenu* file = m_main->menuBar()->findChild<QMenu*>(QStringLiteral("file"));
    ASSERT_NE(file, nullptr);
    const QList<QAction*> items = file->actions();
    const qsizetype outputs = items.indexOf(menuAction("file", "outputs"));
    ASSERT_GE(outputs, 0);
    ASSERT_LT(outputs + 1, items.size());
    EXPECT_EQ(items[outputs + 1]->objectName(), QStringLiteral("archive"));
    EXPECT_EQ(items[outputs + 1]->text(), QStringLiteral("Archive(&R)..."));
    EXPECT_TRUE(items[outputs + 1]->isEnabled());
}

TEST_F(ArchiveWindow, ADownloadIsArchivedAndTheBrowserOpensItAsTheDataset) {
    ASSERT_NE(linkToRecorder(640), nullptr);
    ASSERT_TRUE(readData());
    const int downloaded = user().SampleCount;
    ASSERT_GT(downloaded, 0);
    const QString firstTime = user().SampleTime[0];
    EXPECT_EQ(archivedSamples(m_main->archive()), 2 * downloaded);

    m_main->closeCommand();
    EXPECT_FALSE(m_main->commandEnabled(Command::Save));
    frmarchive browser(*m_main);
    ASSERT_EQ(browser.recorderList()->rowCount(), 1);
    EXPECT_EQ(browser.recorderList()->item(0, 1)->text(), QStringLiteral("TH-2"));
    ASSERT_GE(browser.seriesList()->rowCount(), 1);
    EXPECT_EQ(browser.seriesList()->item(0, 0)->text(), QStringLiteral("download"));
    // The range starts as the newest series.
    EXPECT_EQ(browser.rangeFrom()->dateTime().toString("yyyy-MM-dd HH:mm:ss"), firstTime);
    screenshot(browser, QStringLiteral("archive-browser.png"));
    ASSERT_TRUE(browser.open_Click());
    EXPECT_EQ(user().SampleCount, downloaded);
    EXPECT_EQ(user().SampleTime[0], firstTime);
    EXPECT_EQ(user().RecorderName, QStringLiteral("TH-2"));
    EXPECT_TRUE(m_main->commandEnabled(Command::Save));
    EXPECT_TRUE(m_main->commandEnabled(Command::PrintView));
    EXPECT_NE(m_main->historyWindow(), nullptr);

    // The audit log: the link, the import, the download, the opening.
    m_main->archive().waitUntilTried();
    Archive archive(defaultTarget());
    ASSERT_TRUE(archive.open());
    frmaudit view(archive, nullptr);
    ASSERT_GE(view.entryList()->rowCount(), 4);
    QStringList kinds;
    for (int row = 0; row < view.entryList()->rowCount(); ++row)
        kinds << view.entryList()->item(row, 3)->text();
    EXPECT_THAT(kinds.join(',').toStdString(), HasSubstr("link,import,download"));
    EXPECT_TRUE(kinds.contains(QStringLiteral("archive opened")));
    view.verify_Click();
    EXPECT_THAT(view.verifyText().toStdString(), HasSubstr("Unchanged:"));
    screenshot(view, QStringLiteral("archive-audit.png"));
}

TEST_F(ArchiveWindow, ArchiveDownloadsOffKeepsTheSessionOutOfTheArchive) {
    menuAction("view", "archivedownloads")->setChecked(false);
    EXPECT_FALSE(m_main->archive().enabled());
    ASSERT_NE(linkToRecorder(64), nullptr);
    ASSERT_TRUE(readData());
    m_main->archive().waitUntilTried();
    EXPECT_FALSE(QFile::exists(defaultArchivePath()));
}

TEST_F(ArchiveWindow, AnArchiveThatCannotBeWrittenIsReportedAndTheDownloadStands) {
    // A database path below a plain file can never be created.
    QFile blocker(QDir(m_appDir.path()).filePath(QStringLiteral("not-a-folder")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    m_main->services().archiveTarget = [path = blocker.fileName()] {
        ArchiveTarget target;
        target.path = path + QStringLiteral("/archive.sqlite");
        return ArchiveTargetChoice{target, {}};
    };
    m_main = std::make_unique<frmmdi>(m_appDir.path(), m_main->services());
    QSignalSpy failed(&m_main->archive(), &ArchiveService::failed);
    frmrealtime* window = linkToRecorder(64);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(readData());
    EXPECT_EQ(user().SampleCount, 32);
    // The link's entry already failed; what follows waits for the next try.
    m_main->archive().waitUntilTried();
    ASSERT_TRUE(failed.count() > 0 || failed.wait(kWaitMs));
    // The read command clears panel 1 as it ends; the archive's problem is shown again after.
    EXPECT_TRUE(QTest::qWaitFor([this] { return !m_main->statusPanel(1).isEmpty(); }, kWaitMs));
    EXPECT_THAT(m_main->statusPanel(1).toStdString(), HasSubstr("Archive not written"));
    EXPECT_THAT(m_main->statusPanel(1).toStdString(), HasSubstr("tried again every minute"));
    EXPECT_TRUE(m_main->commandEnabled(Command::Save));
}

TEST_F(ArchiveWindow, ARangeOfMoreThanADatasetAsksToNarrowIt) {
    {
        Archive archive(defaultTarget());
        ASSERT_TRUE(archive.open());
        DataFileContent big;
        big.DataTitle = QStringLiteral("Cold room 3");
        big.RecorderName = QStringLiteral("TH-2");
        big.ChannelCount = 1;
        big.ChannelInfo[0] = {QStringLiteral("1"), QStringLiteral("T"), QStringLiteral("C"), {}};
        const QDateTime start(QDate(2026, 3, 1), QTime(0, 0), Qt::UTC);
        for (int i = 0; i < kMaxSamples + 5; ++i) {
            big.SampleTime.push_back(start.addSecs(60LL * i).toString("yyyy-MM-dd HH:mm:ss"));
            big.SampleValue.push_back({20.0F});
        }
        big.SampleCount = static_cast<int32_t>(big.SampleTime.size());
        ASSERT_TRUE(archive.importSeries(
            seriesFromDataset(viewOf(big), QStringLiteral("file"), QStringLiteral("big.vrd"))));
    }
    frmarchive browser(*m_main);
    ASSERT_EQ(browser.recorderList()->rowCount(), 1);
    EXPECT_FALSE(browser.open_Click());
    ASSERT_FALSE(m_dialogs.messages().isEmpty());
    EXPECT_THAT(m_dialogs.messages().back().toStdString(),
                HasSubstr("The range holds 30006 samples; at most 30001"));
    EXPECT_EQ(user().SampleCount, 0);
    browser.rangeTo()->setDateTime(browser.rangeFrom()->dateTime().addDays(1));
    ASSERT_TRUE(browser.open_Click());
    EXPECT_EQ(user().SampleCount, 24 * 60 + 1);
}

// The polls are the recorder's newest values; their samples wait in the journal for their
// chunk and go in as one series at Unlink.
TEST_F(ArchiveWindow, PolledSamplesGoInPerChunkAndAllOfThemAtUnlink) {
    frmrealtime* window = linkToRecorder(64);
    ASSERT_NE(window, nullptr);
    window->stopPollTimer(); // the test polls by hand
    LiveViews* live = window->liveViews();
    ASSERT_NE(live, nullptr);
    QSignalSpy ticks(live, &LiveViews::pollTickDone);
    QStringList polled;
    for (int i = 0; i < 3; ++i) {
        if (i > 0) {
            ASSERT_NO_FATAL_FAILURE(waitForAnotherSecond(*live));
        }
        live->PollTick();
        ASSERT_TRUE(ticks.wait(kWaitMs));
        ASSERT_TRUE(ticks.last().first().toBool()) << "poll " << i << " was not answered";
        const LiveBuffer& buffer = live->monitor().buffer();
        polled << buffer.timeAt(buffer.count() - 1);
    }
    // Within one ten-minute chunk nothing is stored yet: the polls are in the journal.
    const auto chunkOf = [](const QString& time) { return time.left(15); };
    if (chunkOf(polled.first()) == chunkOf(polled.last())) {
        EXPECT_EQ(archivedSamples(m_main->archive()), 0);
    }
    const QStringList journals = onlineArchiveJournals(m_appDir.path());
    ASSERT_EQ(journals.size(), 1);
    const auto journal = LiveJournal::read(journals.first());
    ASSERT_TRUE(journal);
    EXPECT_EQ(journal->samples.times, std::vector<QString>(polled.begin(), polled.end()));

    m_main->run(Command::Unlink);
    EXPECT_EQ(archivedSamples(m_main->archive()), 2 * 3);
    QCoreApplication::processEvents(); // the writer's answer: the journal goes
    EXPECT_TRUE(onlineArchiveJournals(m_appDir.path()).isEmpty());
    Archive archive(defaultTarget());
    ASSERT_TRUE(archive.open());
    const auto recorders = archive.recorders();
    ASSERT_EQ(recorders.size(), 1U);
    const auto series = archive.series(recorders[0].id);
    ASSERT_EQ(series.size(), 1U); // one online recording, however many chunks
    EXPECT_EQ(series[0].source, QStringLiteral("online"));
    EXPECT_EQ(series[0].lastTime, polled.last());
    const auto latest = archive.latestValues(recorders[0].id);
    ASSERT_TRUE(latest);
    ASSERT_EQ(latest->size(), 2U);
    for (const LatestValueRow& row : *latest)
        EXPECT_EQ(row.time, polled.last());
}

// A chunk length archive.conf gets wrong is said with its file, section and key; the recording
// is archived in chunks of ten minutes all the same.
TEST_F(ArchiveWindow, ABadChunkLengthIsReportedAndTheRecordingStillGoesIn) {
    const QString conf = m_appDir.filePath(QStringLiteral("archive.conf"));
    QFile file(conf);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[archive]\ndriver=sqlite\npath=chunked.sqlite\nrecording_chunk_minutes=0\n");
    file.close();
    m_main->services().archiveTarget = [conf] { return chooseArchiveTarget(QString(), conf); };
    m_main = std::make_unique<frmmdi>(m_appDir.path(), m_main->services());
    QSignalSpy failed(&m_main->archive(), &ArchiveService::failed);
    frmrealtime* window = linkToRecorder(64);
    ASSERT_NE(window, nullptr);
    window->stopPollTimer();
    ASSERT_TRUE(failed.count() > 0 || failed.wait(kWaitMs));
    const std::string said = failed.first().first().toString().toStdString();
    EXPECT_THAT(said, HasSubstr(conf.toStdString() + " [archive]: recording_chunk_minutes=0"));
    EXPECT_THAT(said, HasSubstr("10 is used"));
    QSignalSpy ticks(window->liveViews(), &LiveViews::pollTickDone);
    window->liveViews()->PollTick();
    ASSERT_TRUE(ticks.wait(kWaitMs));
    m_main->run(Command::Unlink);
    m_main->archive().waitUntilTried();
    Archive archive(*chooseArchiveTarget(QString(), conf).target);
    ASSERT_TRUE(archive.open());
    QSqlQuery query(archive.database());
    ASSERT_TRUE(query.exec(QStringLiteral("SELECT COUNT(*) FROM samples")) && query.next());
    EXPECT_EQ(query.value(0).toInt(), 2);
}

// An archive that can never be written: a database path below a plain file.
ArchiveTargetChoice unwritableTarget(const QString& folder) {
    QFile blocker(QDir(folder).filePath(QStringLiteral("not-a-folder")));
    if (blocker.open(QIODevice::WriteOnly))
        blocker.close();
    ArchiveTarget target;
    target.path = blocker.fileName() + QStringLiteral("/archive.sqlite");
    return ArchiveTargetChoice{target, {}};
}

bool caught(QSignalSpy& spy) {
    return !spy.isEmpty() || spy.wait(kWaitMs);
}

// While the real-time window is open, an archive that cannot be written gets a warn-list row
// like the window's other warnings: the number, time and values of the poll it came after.
TEST_F(ArchiveWindow, AnArchiveThatFailsAfterAPollIsAWarnListRowWithThatPoll) {
    m_main->services().archiveTarget = [folder = m_appDir.path()] {
        return unwritableTarget(folder);
    };
    m_main = std::make_unique<frmmdi>(m_appDir.path(), m_main->services());
    // Off while linking, so that the first write, and its failure, is the poll's sample.
    menuAction("view", "archivedownloads")->setChecked(false);
    frmrealtime* window = linkToRecorder(64);
    ASSERT_NE(window, nullptr);
    window->stopPollTimer(); // this test polls by hand
    LiveViews* live = window->liveViews();
    ASSERT_NE(live, nullptr);
    menuAction("view", "archivedownloads")->setChecked(true);
    QSignalSpy failed(&m_main->archive(), &ArchiveService::failed);
    QSignalSpy ticks(live, &LiveViews::pollTickDone);
    live->PollTick();
    ASSERT_TRUE(caught(ticks));
    ASSERT_TRUE(caught(failed));

    const LiveWarnModel& warn = live->monitor().warnList();
    const LiveSheetModel& sheet = live->monitor().sheet();
    ASSERT_EQ(warn.rowCount(), 1);
    ASSERT_GE(sheet.rowCount(), 1);
    const int polled = sheet.rowCount() - 1;
    const int warnColumn = warn.columnCount() - 1;
    EXPECT_THAT(warn.cell(0, warnColumn).toStdString(), HasSubstr("Archive not written"));
    for (int column = 0; column < warnColumn; ++column) {
        SCOPED_TRACE(column);
        EXPECT_FALSE(warn.cell(0, column).isEmpty());
        EXPECT_EQ(warn.cell(0, column), sheet.cell(polled, column));
    }
    if (auto* tabs = qobject_cast<QTabWidget*>(live->MSFlG2()->parentWidget()->parentWidget()))
        tabs->setCurrentWidget(live->MSFlG2());
    screenshot(*m_main, QStringLiteral("archive-warn-list.png"));
}

// A failure that comes while the window still reads the recorder (the link's own entry) waits
// for the warn list's columns instead of making an empty row.
TEST_F(ArchiveWindow, AnArchiveThatFailsBeforeTheFirstReadIsAWarnListRowOnceItIsSetUp) {
    m_main->services().archiveTarget = [folder = m_appDir.path()] {
        return unwritableTarget(folder);
    };
    m_main = std::make_unique<frmmdi>(m_appDir.path(), m_main->services());
    QSignalSpy failed(&m_main->archive(), &ArchiveService::failed);
    frmrealtime* window = linkToRecorder(64);
    ASSERT_NE(window, nullptr);
    LiveViews* live = window->liveViews();
    ASSERT_NE(live, nullptr);
    ASSERT_TRUE(caught(failed));

    const LiveWarnModel& warn = live->monitor().warnList();
    ASSERT_EQ(warn.rowCount(), 1);
    ASSERT_GT(warn.columnCount(), 2);
    EXPECT_THAT(warn.cell(0, warn.columnCount() - 1).toStdString(),
                HasSubstr("Archive not written"));
    EXPECT_EQ(QDateTime::fromString(warn.cell(0, 1), "yyyy-MM-dd HH:mm:ss").isValid(), true);
}

// Settings written to a recorder are an audit entry: every field with the value read before
// and the value written, in the one chain.
TEST_F(ArchiveWindow, PropertiesSetWritesEveryFieldOldAndNewIntoTheAuditLog) {
    frmrealtime* window = linkToRecorder(64);
    ASSERT_NE(window, nullptr);
    const QString titleBefore = window->Text6()->text();
    const QString intervalBefore = window->DTP1()->time().toString("HH:mm:ss");
    window->Text6()->setText(QStringLiteral("Room 12"));
    window->DTP1()->setTime(QTime(0, 0, 10));
    m_dialogs.answers.push_back(true);
    bool written = false;
    ASSERT_TRUE(clickPropertiesSet(*window, &written));
    ASSERT_TRUE(written);

    m_main->archive().waitUntilTried();
    Archive archive(defaultTarget());
    ASSERT_TRUE(archive.open());
    std::optional<AuditEntry> entry;
    for (const AuditEntry& e : archive.auditEntries().value_or(std::vector<AuditEntry>{}))
        if (e.kind == QStringLiteral("properties"))
            entry = e;
    ASSERT_TRUE(entry);
    EXPECT_FALSE(entry->host.isEmpty());
    EXPECT_FALSE(entry->user.isEmpty());
    EXPECT_TRUE(entry->time.endsWith(QLatin1Char('Z')));
    EXPECT_EQ(entry->details.value("recorder").toString(), QStringLiteral("Room 12"));
    const QJsonObject fields = entry->details.value("fields").toObject();
    const struct {
        const char* field;
        QString before;
        QString after;
    } expected[] = {
        {"Title", titleBefore, QStringLiteral("Room 12")},
        {"Record Interval(s)", intervalBefore, QStringLiteral("00:00:10")},
        {"Stop Type", window->Combo3()->currentText(), window->Combo3()->currentText()},
    };
    for (const auto& e : expected) {
        SCOPED_TRACE(e.field);
        const QJsonObject field = fields.value(QLatin1String(e.field)).toObject();
        EXPECT_EQ(field.value("old").toString(), e.before);
        EXPECT_EQ(field.value("new").toString(), e.after);
    }
    for (const char* field :
         {"Startup Type", "Startup  Delay(s)", "All Data", "Recorder Description",
          "Channel 1 Up Limit", "Channel 1 Down Limit", "Channel 1 Startup"}) {
        SCOPED_TRACE(field);
        const QJsonObject value = fields.value(QLatin1String(field)).toObject();
        EXPECT_TRUE(value.contains("old"));
        EXPECT_TRUE(value.contains("new"));
    }
    const VerifyReport report = archive.verify();
    EXPECT_TRUE(report.ok) << report.firstProblem.toStdString();
}

} // namespace
} // namespace korvalo::test
