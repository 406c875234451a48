/*
 * Checks that samples journalled during a live recording survive an abrupt end, and how the files
 * made from them are named and placed. Samples go in through OnlineRecorder or LiveJournal, a
 * half-written line is added by hand, and recoverLiveJournal() or LiveJournal::read() brings the
 * whole ones back. The remaining tests cover the name taken from a clock or a time text, the free
 * path beside an existing file and the choice of folder. Tests that write files do so in a
 * temporary folder of their own.
 */
#include "core/realtime/LiveJournal.h"
#include "core/files/DataFile.h"
#include "core/realtime/OnlineRecorder.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <ctime>

namespace korvalo {
namespace {

// The title contains a tab, which also separates time and value in a journal line, and the unit is
// not ASCII, so reading them back shows that both survive the journal's text form.
OnlineRecordHeader header() {
    OnlineRecordHeader h;
    h.title = QStringLiteral("Tab\there");
    h.recorderName = QStringLiteral("KV-1");
    h.channels = 1;
    h.channelInfo[0] = {QStringLiteral("1"), QStringLiteral("Temp"), QStringLiteral("\u2103"), {}};
    return h;
}

// Gives 01:59:00 plus s seconds, so timeOf(2) is 01:59:02. Keep s below 60: Berlin's clocks jump
// from 02:00 to 03:00 that night, so later texts would depend on the local zone.
QString timeOf(int s) {
    return QDateTime(QDate(2007, 3, 25), QTime(1, 59, 0))
        .addSecs(s)
        .toString("yyyy-MM-dd HH:mm:ss");
}

TEST(LiveJournalTest, LeftOverJournalBecomesAFileNamedFromItsFirstSample) {
    QTemporaryDir dir;
    {
        OnlineRecorder recorder(dir.path());
        for (int s = 0; s < 3; ++s)
            ASSERT_EQ(recorder.add(header(), timeOf(s), LiveValues{static_cast<float>(s) + 0.25f}),
                      OnlineRecorder::JournalState::Holds);
        // The process dies here: no file was written.
    }
    {
        QFile journal(LiveJournal::pathIn(dir.path()));
        ASSERT_TRUE(journal.open(QIODevice::Append));
        // The line has its time and tab but breaks off inside the value with no line end, so the
        // recovered file must still count 3 samples, not 4.
        journal.write("2007-03-25 01:59:03\t12."); // torn by the power loss
    }
    const auto recovery = recoverLiveJournal(dir.path());
    ASSERT_TRUE(recovery.has_value());
    EXPECT_TRUE(recovery->error.isEmpty()) << recovery->error.toStdString();
    ASSERT_EQ(recovery->files.size(), 1);
    EXPECT_EQ(QFileInfo(recovery->files[0]).fileName(), "2007-03-25 01-59-00.vrd");
    const auto file = readDataFile(recovery->files[0]);
    ASSERT_TRUE(file.ok());
    EXPECT_EQ(file.content.SampleCount, 3);
    EXPECT_EQ(file.content.DataTitle, "Tab\there");
    EXPECT_EQ(file.content.SampleTime[2], timeOf(2));
    EXPECT_FLOAT_EQ(file.content.SampleValue[2][0], 2.25f);
    // Recovery removes the journal once its samples are in a file; one left behind would be
    // recovered again, so the second call must find nothing.
    EXPECT_FALSE(QFile::exists(LiveJournal::pathIn(dir.path())));
    EXPECT_FALSE(recoverLiveJournal(dir.path()).has_value());
}

TEST(LiveJournalTest, ReadDropsOnlyATornLastLine) {
    QTemporaryDir dir;
    const QString path = LiveJournal::pathIn(dir.path());
    LiveJournal journal(path);
    ASSERT_TRUE(journal.restart(header(), {}));
    for (int s = 0; s < 4; ++s)
        ASSERT_TRUE(journal.append(timeOf(s), LiveValues{1.5f}));
    // The journal is still open here, so the four samples must be readable from the file without a
    // close().
    auto contents = LiveJournal::read(path);
    ASSERT_TRUE(contents.has_value());
    EXPECT_EQ(contents->samples.count(), 4);
    EXPECT_EQ(contents->droppedLines, 0);
    EXPECT_EQ(contents->header.title, "Tab\there");
    EXPECT_EQ(contents->header.channelInfo[0].Unit, "\u2103");
    QFile raw(path);
    ASSERT_TRUE(raw.open(QIODevice::Append));
    // This time the cut falls inside the time text, before any tab.
    raw.write("2007-03-25 01:5");
    raw.close();
    contents = LiveJournal::read(path);
    EXPECT_EQ(contents->samples.count(), 4);
    EXPECT_EQ(contents->droppedLines, 1);
}

TEST(OnlineRecordNameTest, FromClockAndFromTimeText) {
    EXPECT_EQ(onlineRecordFileName(QDateTime(QDate(2006, 11, 8), QTime(14, 5, 9))),
              "2006-11-08 14-05-09.vrd");
    EXPECT_EQ(onlineRecordFileNameForTime("2006-11-08 14:05:09"), "2006-11-08 14-05-09.vrd");
    EXPECT_TRUE(onlineRecordFileNameForTime("garbage").isEmpty());
}

TEST(OnlineRecordNameTest, ATimeTheLocalClockSkipsStillNamesItsFile) {
    // Recorder clocks keep no daylight saving: 02:30 on the night Berlin's clocks jump to 03:00
    // is a sample time like any other, and its file is named from it as written.
    const QByteArray oldZone = qgetenv("TZ");
    qputenv("TZ", "Europe/Berlin");
    // The C library takes up a changed TZ through tzset(), hence one call after setting the zone
    // and another after restoring it.
    tzset();
    const QString name = onlineRecordFileNameForTime("2006-03-26 02:30:00");
    // A null array means TZ was not set at all; writing it back as empty would leave later tests
    // with a different environment.
    if (oldZone.isNull())
        qunsetenv("TZ");
    else
        qputenv("TZ", oldZone);
    tzset();
    EXPECT_EQ(name, "2006-03-26 02-30-00.vrd");
}

TEST(OnlineRecordNameTest, SameSecondNeverReplacesAFile) {
    QTemporaryDir dir;
    const QString first = freeRecordPath(dir.path(), "2006-11-08 14-05-09.vrd");
    // Opening for writing creates an empty file, and its existence alone must push the next call
    // to the name with (2).
    QFile(first).open(QIODevice::WriteOnly);
    const QString second = freeRecordPath(dir.path(), "2006-11-08 14-05-09.vrd");
    EXPECT_EQ(QFileInfo(second).fileName(), "2006-11-08 14-05-09 (2).vrd");
}

TEST(OnlineRecordFolderTest, ReadOnlyApplicationFolderFallsBackToDocuments) {
    QStandardPaths::setTestModeEnabled(true); // the fallback lands in a test documents folder
    QTemporaryDir dir;
    EXPECT_EQ(onlineRecordFolder(dir.path()), dir.path());
    const QString missing = dir.filePath("no-such-folder");
    EXPECT_TRUE(onlineRecordFolder(missing).endsWith("/Korvalo"));
}

} // namespace
} // namespace korvalo
