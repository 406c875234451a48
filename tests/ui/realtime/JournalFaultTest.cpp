// The online-record journal on a disk that fills: failed appends are reported and never hidden,
// samples in no file and in no journal are offered to another folder before the window unloads.
#include "support/ui/LinkFixture.h"

#include "core/files/DataFile.h"
#include "core/realtime/LiveJournal.h"
#include "core/realtime/OnlineRecorder.h"
#include "support/core/FileSizeLimit.h"
#include "ui/archive/ArchiveService.h"
#include "ui/realtime/LiveViews.h"
#include "ui/realtime/OnlineRecordRecovery.h"
#include "ui/realtime/frmrealtime.h"

#include <QDir>
#include <QSignalSpy>
#include <QTableView>

#include <optional>

namespace korvalo::test {
namespace {

// Polls a simulated recorder by hand while a file size limit stands in for a full disk, and
// follows the samples from memory to the journal and on to data files. A test ticks first for
// samples the journal should hold, then sets the limit and ticks again for samples it cannot take.
// The outcome is read from status panel 1, the warn list, the scripted dialogs and the files on
// disk. The last test needs no limit and checks what recovery does with a journal found at start.
constexpr int kWaitMs = 20000;
using korvalo::testing::FileSizeLimit;

class JournalFault : public LinkFixture {
protected:
    void SetUp() override {
        m_journalSyncToDisk = false;
        LinkFixture::SetUp();
        // The archive meets the same full disk on its own thread, at a moment of its own; these
        // cases are about the journal alone.
        m_main->archive().setEnabled(false);
        // The simulated recorder has to be on its port before linkedWindow() tries to link to it.
        m_ports.add(simPath(1));
        m_window = linkedWindow(0, 0);
        ASSERT_NE(m_window, nullptr);
        m_window->stopPollTimer(); // the test drives the ticks itself
        m_live = m_window->liveViews();
    }
    // Runs one poll and waits for its result. QSignalSpy::wait() counts only signals that arrive
    // while it waits, so this relies on pollTickDone coming through the event loop after
    // PollTick() has returned. A failed ASSERT leaves this helper only; the calling test goes on.
    void tick() {
        QSignalSpy spy(m_live, &LiveViews::pollTickDone);
        m_live->PollTick();
        ASSERT_TRUE(spy.wait(kWaitMs));
        ASSERT_TRUE(spy.first().first().toBool());
    }
    QString sheetTime(int row) const {
        return m_live->MSFlG1()->model()->index(row, 1).data().toString();
    }
    QString journal() const { return LiveJournal::pathIn(m_appDir.path()); }
    // Expected panel text when the sample on the given sheet row, counted from 0, is the first the
    // journal lacks. Both values go into one arg() call, so a percent sign in the path cannot be
    // taken for a place marker.
    QString failingText(int firstMissingRow) const {
        return QStringLiteral("The online-record journal %1 cannot be written; the samples since "
                              "%2 are only in memory")
            .arg(QDir::toNativeSeparators(journal()), sheetTime(firstMissingRow));
    }
    QStringList questions() const {
        QStringList texts;
        for (const auto& shown : m_dialogs.shown)
            if (shown.kind == QLatin1String("question"))
                texts << shown.text;
        return texts;
    }
    // Adds up the samples of all data files in the folder, so a test need not know how many files
    // they were split into. A folder without such files gives 0.
    static int samplesIn(const QString& folder) {
        int samples = 0;
        for (const QString& name : QDir(folder).entryList({QStringLiteral("*.vrd")}, QDir::Files))
            samples += readDataFile(QDir(folder).filePath(name)).content.SampleCount;
        return samples;
    }

    frmrealtime* m_window = nullptr;
    LiveViews* m_live = nullptr;
    // Holding a value means the disk is full; reset() gives the room back. As a member it also
    // ends with the fixture when an ASSERT leaves a test early.
    std::optional<FileSizeLimit> m_fullDisk;
};

TEST_F(JournalFault, FailedAppendsAreShownInPanelOneAndOnceInTheWarnList) {
    for (int s = 0; s < 3; ++s)
        tick();
    // Taken after three good samples and before the limit, to show later that a failed append
    // leaves no partial bytes behind.
    const QByteArray heldBefore = [this] {
        QFile f(journal());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    m_fullDisk.emplace(0);
    tick();
    // A second failing poll, so that a report per poll would show up as a second row in the warn
    // list.
    tick();
    m_fullDisk.reset();
    // Rows 0 to 2 reached the journal, so row 3 is the first missing one. The text still names it
    // after the second failure.
    EXPECT_EQ(m_main->statusPanel(1), failingText(3));
    const auto* warn = m_live->MSFlG2()->model();
    ASSERT_EQ(warn->rowCount(), 1) << "one row for the failure, not one per poll";
    EXPECT_EQ(warn->index(0, warn->columnCount() - 1).data().toString(), failingText(3));
    // What the journal holds is what it held before the disk filled.
    QFile held(journal());
    ASSERT_TRUE(held.open(QIODevice::ReadOnly));
    EXPECT_EQ(held.readAll(), heldBefore);
    // Polling goes on in memory.
    EXPECT_EQ(m_live->LenValues2(), 5);

    // With room again, the rebuild on the retry schedule puts them all back in the journal.
    const QString holdsAgain =
        QStringLiteral("The online-record journal %1 holds the samples again")
            .arg(QDir::toNativeSeparators(journal()));
    // Five samples exist here and the rebuild is due at 4 + kJournalRetryEvery, so it takes
    // kJournalRetryEvery - 1 ticks. The bound keeps the loop finite if the message never comes.
    for (int s = 0; s < kJournalRetryEvery && m_main->statusPanel(1) != holdsAgain; ++s)
        tick();
    EXPECT_EQ(m_main->statusPanel(1), holdsAgain);
    // The 4th sample failed; the 100th sample after it is the first rebuild.
    EXPECT_EQ(m_live->LenValues2(), 4 + kJournalRetryEvery) << "not before the schedule";
    const auto contents = LiveJournal::read(journal());
    ASSERT_TRUE(contents);
    // The rebuild writes the whole buffer, not just the newest sample, so the ones that failed
    // earlier are in the journal too.
    EXPECT_EQ(contents->samples.count(), m_live->LenValues2());
}

TEST_F(JournalFault, UnlinkAsksUntilTheSamplesAreInAFileOfTheChosenFolder) {
    for (int s = 0; s < 2; ++s)
        tick();
    m_fullDisk.emplace(0);
    for (int s = 0; s < 3; ++s)
        tick();
    QTemporaryDir stillFull;
    QTemporaryDir elsewhere;
    // Cancel, a folder on the same full disk, then one with room (the disk is freed there).
    m_dialogs.answers = {true, true, true};
    // One entry for each Yes, and the empty string is a cancelled picker. Neither the cancel nor
    // the failed save ends the matter: both lead back to the question.
    m_dialogs.folders = {QString(), stillFull.path(), elsewhere.path()};
    // Runs between the choice of a folder and the writing into it, so the room is back just in
    // time for the last folder.
    m_dialogs.folderChosen = [&](const QString& folder) {
        if (folder == elsewhere.path())
            m_fullDisk.reset();
    };
    // Read before Unlink, which unloads the window and its sheet.
    const QString first = sheetTime(0);
    m_main->run(Command::Unlink);
    m_fullDisk.reset();

    const QString question =
        QStringLiteral("5 samples polled since %1 are in no file. Save them in another folder?")
            .arg(first);
    // The same text three times: the count stays at 5 because the two samples in the journal are
    // in no data file either, and the failed attempt saved none.
    EXPECT_EQ(questions(), QStringList(3, question));
    EXPECT_EQ(m_dialogs.shown.back().kind, QStringLiteral("folder"));
    EXPECT_EQ(samplesIn(stillFull.path()), 0);
    EXPECT_EQ(samplesIn(elsewhere.path()), 5);
    EXPECT_EQ(samplesIn(m_appDir.path()), 0);
    EXPECT_FALSE(QFile::exists(journal())) << "the files hold the samples now";
    EXPECT_EQ(m_main->realtimeWindow(), nullptr);
}

TEST_F(JournalFault, NoDropsTheSamplesAndTheStatusBarClaimsNoJournal) {
    tick();
    m_fullDisk.emplace(0);
    tick();
    m_dialogs.answers = {false};
    m_main->run(Command::Unlink);
    m_fullDisk.reset();
    EXPECT_EQ(questions().size(), 1);
    EXPECT_EQ(samplesIn(m_appDir.path()), 0);
    // The first sample did reach the journal but the second did not, so a text saying that the
    // samples stay in it would be untrue.
    EXPECT_EQ(m_main->statusPanel(1).indexOf(QStringLiteral("stay in")), -1)
        << "the journal does not hold them: " << m_main->statusPanel(1).toStdString();
}

TEST_F(JournalFault, ClosingTheMainWindowAsksBeforeAnythingIsTornDown) {
    tick();
    m_fullDisk.emplace(0);
    tick();
    QTemporaryDir elsewhere;
    m_dialogs.answers = {true};
    m_dialogs.folders = {elsewhere.path()};
    m_dialogs.folderChosen = [&](const QString&) { m_fullDisk.reset(); };
    m_main->close();
    EXPECT_EQ(questions().size(), 1);
    // Both samples arrive, the journalled one and the failed one, which shows that the buffer was
    // still there when the folder was chosen.
    EXPECT_EQ(samplesIn(elsewhere.path()), 2);
}

TEST_F(JournalFault, AtStartAnEmptyJournalIsQuietAndAnUnreadableOneIsNamedOnce) {
    const auto writeJournal = [this](const QByteArray& bytes) {
        QFile file(journal());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    };
    m_main->setStatusPanel(1, QString());
    writeJournal(QByteArray());
    recoverOnlineRecords(*m_main);
    EXPECT_TRUE(m_dialogs.messages().isEmpty());
    EXPECT_FALSE(QFile::exists(journal()));

    // The blank after \x02 ends the hex escape; a hex digit there would be read as part of it.
    writeJournal("\x01\x02 not a journal");
    recoverOnlineRecords(*m_main);
    ASSERT_EQ(m_dialogs.messages().size(), 1);
    const QStringList aside =
        QDir(m_appDir.path()).entryList({QStringLiteral("online-record.journal.unreadable-*")});
    ASSERT_EQ(aside.size(), 1);
    EXPECT_TRUE(m_dialogs.messages()[0].contains(aside[0]))
        << m_dialogs.messages()[0].toStdString();
    // The unreadable file was renamed, so this run finds no journal under the usual name and has
    // nothing to report.
    recoverOnlineRecords(*m_main);
    EXPECT_EQ(m_dialogs.messages().size(), 1) << "reported once";
}

} // namespace
} // namespace korvalo::test
