// A program killed with SIGKILL while it records online: at the next start every sample it
// polled is in the archive. The recording program is this test program itself, started again
// to run the disabled case below.
#include "support/ui/LinkFixture.h"

#include "core/archive/Archive.h"
#include "core/realtime/LiveMonitor.h"
#include "core/realtime/OnlineArchive.h"
#include "core/state/DateTimeText.h"
#include "ui/archive/ArchiveService.h"
#include "ui/realtime/LiveViews.h"
#include "ui/realtime/OnlineRecordRecovery.h"
#include "ui/realtime/frmrealtime.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QTest>

#include <csignal>
#include <cstdio>

namespace korvalo::test {
namespace {

constexpr int kWaitMs = 20000;
constexpr int kPollsBeforeTheKill = 3;
const char* const kFolderVariable = "KORVALO_TEST_RECORD_UNTIL_KILLED";
const char* const kPolledLine = "polled ";

ArchiveTargetChoice archiveIn(const QString& folder) {
    ArchiveTarget target;
    target.path = QDir(folder).filePath(QStringLiteral("online.sqlite"));
    return {target, {}};
}

class OnlineCrash : public LinkFixture {
protected:
    // A main window on folder (the application folder, where the journals go) and its archive.
    void startIn(const QString& folder) {
        AppServices services = m_main->services();
        services.archiveTarget = [folder] { return archiveIn(folder); };
        m_main.reset();
        m_main = std::make_unique<frmmdi>(folder, services);
    }
};

// The recording program: links, polls once a second (each sample has a time of its own) and
// prints each polled time once the journal holds it, until it is killed.
TEST_F(OnlineCrash, DISABLED_RecordsUntilKilled) {
    const QString folder = qEnvironmentVariable(kFolderVariable);
    if (folder.isEmpty())
        GTEST_SKIP() << "started by EveryPolledSampleIsInTheArchiveAfterAKillAndARestart";
    startIn(folder);
    sim::SimRecorderConfig config;
    config.storedWords = 64;
    m_ports.add(simPath(1), config);
    frmrealtime* window = linkedWindow(0, 0);
    ASSERT_NE(window, nullptr);
    window->stopPollTimer();
    LiveViews* live = window->liveViews();
    QSignalSpy ticks(live, &LiveViews::pollTickDone);
    for (;;) {
        const LiveBuffer& buffer = live->monitor().buffer();
        const QString newest = buffer.count() > 0 ? buffer.timeAt(buffer.count() - 1) : QString();
        while (dateTimeText(QDateTime::currentDateTime()) == newest)
            QTest::qWait(10);
        live->PollTick();
        ASSERT_TRUE(ticks.wait(kWaitMs));
        if (ticks.last().first().toBool()) {
            std::printf("%s%s\n", kPolledLine, qPrintable(buffer.timeAt(buffer.count() - 1)));
            std::fflush(stdout);
        }
    }
}

TEST_F(OnlineCrash, EveryPolledSampleIsInTheArchiveAfterAKillAndARestart) {
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(kFolderVariable), m_appDir.path());
    child.setProcessEnvironment(environment);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_also_run_disabled_tests"),
                 QStringLiteral("--gtest_filter=OnlineCrash.DISABLED_RecordsUntilKilled")});
    ASSERT_TRUE(child.waitForStarted(kWaitMs));
    QStringList polled;
    while (polled.size() < kPollsBeforeTheKill) {
        if (!child.canReadLine() && !child.waitForReadyRead(kWaitMs))
            break;
        while (child.canReadLine()) {
            const QString line = QString::fromUtf8(child.readLine()).trimmed();
            if (line.startsWith(QLatin1String(kPolledLine)))
                polled << line.mid(static_cast<int>(qstrlen(kPolledLine)));
        }
    }
    ::kill(static_cast<pid_t>(child.processId()), SIGKILL);
    ASSERT_TRUE(child.waitForFinished(kWaitMs));
    ASSERT_EQ(polled.size(), kPollsBeforeTheKill) << child.readAllStandardError().toStdString();
    EXPECT_EQ(child.exitStatus(), QProcess::CrashExit);
    ASSERT_EQ(onlineArchiveJournals(m_appDir.path()).size(), 1);

    // The next start: the journal goes into the archive.
    startIn(m_appDir.path());
    recoverOnlineRecords(*m_main);
    m_main->archive().waitUntilTried();
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return onlineArchiveJournals(m_appDir.path()).isEmpty(); }, kWaitMs));

    Archive archive(*archiveIn(m_appDir.path()).target);
    ASSERT_TRUE(archive.open()) << archive.errorText().toStdString();
    QSqlQuery query(archive.database());
    ASSERT_TRUE(query.exec(QStringLiteral("SELECT time, COUNT(*) FROM samples GROUP BY time")));
    QStringList archived;
    while (query.next()) {
        archived << query.value(0).toString();
        EXPECT_EQ(query.value(1).toInt(), 2)
            << "both channels of " << archived.last().toStdString();
    }
    for (const QString& time : polled)
        EXPECT_TRUE(archived.contains(time)) << time.toStdString() << " is not in the archive";
    ASSERT_TRUE(query.exec(QStringLiteral("SELECT COUNT(DISTINCT recording) FROM series")));
    ASSERT_TRUE(query.next());
    EXPECT_EQ(query.value(0).toInt(), 1);
}

} // namespace
} // namespace korvalo::test
