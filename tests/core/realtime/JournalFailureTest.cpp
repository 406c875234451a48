// The journal under a disk that fills and at start-up: a failed append is reported with the
// first sample it missed, the rebuild follows the retry schedule, and a left-over journal that
// holds nothing is removed quietly while one that cannot be read is set aside once.
#include "core/realtime/LiveJournal.h"
#include "core/realtime/OnlineRecorder.h"
#include "support/core/FileSizeLimit.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

namespace korvalo {
namespace {

using korvalo::testing::FileSizeLimit;
using State = OnlineRecorder::JournalState;

OnlineRecordHeader header() {
    OnlineRecordHeader h;
    h.title = QStringLiteral("Cellar");
    h.channels = 1;
    h.channelInfo[0] = {QStringLiteral("1"), QStringLiteral("Temp"), QStringLiteral("C"), {}};
    return h;
}

// Sample times run one second apart from 14:00:00, so timeOf(3) ends in 14:00:03 and each time
// names its sample.
QString timeOf(int s) {
    return QDateTime(QDate(2007, 3, 5), QTime(14, 0, 0))
        .addSecs(s)
        .toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

TEST(JournalFailure, FailedAppendIsReportedAndTheRebuildFollowsTheRetrySchedule) {
    QTemporaryDir dir;
    OnlineRecorder recorder(dir.path());
    // The journal is read back through the same file system, so the test does not depend on the
    // data having reached the disk itself.
    recorder.setJournalSyncToDisk(false);
    int s = 0;
    for (; s < 3; ++s)
        ASSERT_EQ(recorder.add(header(), timeOf(s), LiveValues{1.0f}), State::Holds);
    // Held in an optional so that the limit can be lifted in the middle of the test by reset().
    std::optional<FileSizeLimit> fullDisk(std::in_place, 0);
    EXPECT_EQ(recorder.add(header(), timeOf(s++), LiveValues{2.0f}), State::Failing);
    EXPECT_FALSE(recorder.journalHoldsAll());
    // Samples 0 to 2 were written before the limit, so sample 3 is the first one held in memory
    // alone.
    EXPECT_EQ(recorder.memoryOnlySince(), timeOf(3));
    fullDisk.reset();
    // The disk has room again, but the next rebuild comes only on the retry schedule.
    int failing = 0;
    State state = State::Failing;
    // Each pass adds one more sample, including the one that ends the loop. The first failed
    // append above is not counted, so the rebuild comes with the add numbered kJournalRetryEvery
    // after it, and kJournalRetryEvery - 1 adds fail in between.
    while ((state = recorder.add(header(), timeOf(s++), LiveValues{3.0f})) == State::Failing)
        ++failing;
    EXPECT_EQ(failing, kJournalRetryEvery - 1);
    EXPECT_EQ(state, State::HoldsAgain);
    EXPECT_TRUE(recorder.journalHoldsAll());
    // HoldsAgain is reported once, for the add that rebuilt the journal; the next one is back to
    // Holds.
    EXPECT_EQ(recorder.add(header(), timeOf(s++), LiveValues{4.0f}), State::Holds);
    // The rebuilt journal holds every sample, each once.
    const auto contents = LiveJournal::read(LiveJournal::pathIn(dir.path()));
    ASSERT_TRUE(contents);
    // s has gone up once per add, so it is now the number of samples. The rebuild must have
    // written those taken during the failure too, not just the newest.
    EXPECT_EQ(contents->samples.count(), s);
    EXPECT_EQ(contents->samples.times.front(), timeOf(0));
    EXPECT_EQ(contents->samples.times.back(), timeOf(s - 1));
}

TEST(JournalFailure, AJournalNeverCreatedHoldsNoneOfThem) {
    QTemporaryDir dir;
    OnlineRecorder recorder(dir.path());
    // The limit is in force before the first add, so there is no earlier journal content and the
    // very first sample counts as missed.
    const FileSizeLimit fullDisk(0);
    EXPECT_EQ(recorder.add(header(), timeOf(0), LiveValues{1.0f}), State::Failing);
    EXPECT_EQ(recorder.add(header(), timeOf(1), LiveValues{1.0f}), State::Failing);
    EXPECT_EQ(recorder.memoryOnlySince(), timeOf(0));
    EXPECT_EQ(recorder.unsavedSamples(), 2);
    EXPECT_FALSE(QFile::exists(LiveJournal::pathIn(dir.path())));
}

// Writes the raw bytes as a left-over journal. The file is closed when the function returns, so
// the contents are complete before the recovery reads them.
void writeJournal(const QString& folder, const QByteArray& bytes) {
    QFile file(LiveJournal::pathIn(folder));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

TEST(JournalStartup, EmptyJournalsAreRemovedWithoutAWord) {
    const QByteArray headerOnly = "korvalo online-record journal 1\nCellar\t\t1\t1\tTemp\tC\n";
    // The three cases are no bytes at all, a header without samples, and a header with a sample
    // line that lacks its line end. The last counts as cut off in the middle of writing, so it is
    // no sample to recover.
    for (const QByteArray& bytes :
         {QByteArray(), headerOnly, headerOnly + "2007-03-05 14:00:00\t1"}) {
        QTemporaryDir dir;
        writeJournal(dir.path(), bytes);
        EXPECT_FALSE(recoverLiveJournal(dir.path()).has_value()) << bytes.toStdString();
        // The folder must be empty, which rules out a copy set aside as well as the journal
        // itself.
        EXPECT_TRUE(QDir(dir.path()).isEmpty()) << bytes.toStdString();
    }
}

TEST(JournalStartup, AnUnreadableJournalIsSetAsideOnceUnderItsTime) {
    QTemporaryDir dir;
    writeJournal(dir.path(), "not a journal at all\n");
    // The time is passed in so that the name of the file set aside is known beforehand. Its colons
    // become hyphens: 14:07:30 gives 14-07-30.
    const QDateTime now(QDate(2007, 3, 5), QTime(14, 7, 30));
    const auto first = recoverLiveJournal(dir.path(), now);
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->unreadable);
    const QString aside =
        LiveJournal::pathIn(dir.path()) + QStringLiteral(".unreadable-2007-03-05 14-07-30");
    EXPECT_EQ(first->setAsidePath, aside);
    QFile kept(aside);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("not a journal at all\n"));
    // The first call moved the file away from the journal's name, so the second finds no journal
    // and has nothing to report.
    EXPECT_FALSE(recoverLiveJournal(dir.path(), now.addSecs(60)).has_value()) << "never again";
}

TEST(JournalStartup, AJournalThatCannotBeSetAsideIsReportedAndLeft) {
    QTemporaryDir dir;
    writeJournal(dir.path(), "not a journal at all\n");
    const QDateTime now(QDate(2007, 3, 5), QTime(14, 7, 30));
    // Something already holds the name it would get.
    QFile taken(LiveJournal::pathIn(dir.path()) +
                QStringLiteral(".unreadable-2007-03-05 14-07-30"));
    // An empty file is enough to take the name: an existing file must not be replaced.
    ASSERT_TRUE(taken.open(QIODevice::WriteOnly));
    taken.close();
    const auto recovery = recoverLiveJournal(dir.path(), now);
    ASSERT_TRUE(recovery);
    EXPECT_TRUE(recovery->unreadable);
    // unreadable together with an empty path tells the caller that the journal was not moved; it
    // is then still under its own name.
    EXPECT_TRUE(recovery->setAsidePath.isEmpty());
    EXPECT_TRUE(QFile::exists(LiveJournal::pathIn(dir.path())));
}

} // namespace
} // namespace korvalo
