// An online-record file never replaces what holds its name: a FIFO or a device node there makes
// the recorder take the next free name, and the writer itself refuses either.
#include "core/realtime/OnlineRecorder.h"
#include "support/core/NonRegularFiles.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace korvalo {
namespace {

using korvalo::testing::NonRegularFile;

OnlineRecordHeader header() {
    OnlineRecordHeader h;
    h.title = QStringLiteral("Cold room");
    h.recorderName = QStringLiteral("KV-1");
    h.channels = 1;
    h.channelInfo[0] = {QStringLiteral("1"), QStringLiteral("Temp"), QStringLiteral("\u2103"), {}};
    return h;
}

// The parameter is the kind of non-regular file that occupies the record's name.
class OnlineRecordTargetTest : public ::testing::TestWithParam<NonRegularFile> {};

TEST_P(OnlineRecordTargetTest, TheNextFreeNameIsWrittenAndTheNonRegularFileKept) {
    QTemporaryDir dir;
    const QDateTime now(QDate(2006, 11, 8), QTime(14, 5, 9));
    // Built from the same time that writeFiles gets below, so the recorder's first choice of name
    // is the occupied one.
    const QString taken = QDir(dir.path()).filePath(onlineRecordFileName(now));
    // A returned text is the reason why this kind of file could not be made here, and the case is
    // skipped with it.
    if (const auto skip = korvalo::testing::makeNonRegularFile(GetParam(), taken))
        GTEST_SKIP() << *skip;

    OnlineBatch batch;
    batch.times = {QStringLiteral("2006-11-08 14:05:09")};
    batch.values = {LiveValues{4.5f}};
    // Given the occupied path itself, the writer does not look for another name but reports the
    // error.
    EXPECT_EQ(writeOnlineRecordFile(taken, header(), batch).error, QLatin1String(kNotARegularFile));

    OnlineRecorder recorder(dir.path());
    // The recorder gets the same single poll and does look further: the name it ends with carries
    // the suffix (2).
    recorder.add(header(), batch.times[0], batch.values[0]);
    const OnlineRecorder::WriteReport report = recorder.writeFiles(header(), now);
    ASSERT_EQ(report.written.size(), 1);
    EXPECT_EQ(QFileInfo(report.written[0]).fileName(), "2006-11-08 14-05-09 (2).vrd");
    // The file must still be of its own kind after both attempts, neither replaced nor removed.
    EXPECT_TRUE(korvalo::testing::isNonRegularFile(GetParam(), taken));
}

INSTANTIATE_TEST_SUITE_P(Targets, OnlineRecordTargetTest,
                         ::testing::Values(NonRegularFile::Fifo, NonRegularFile::CharacterDevice,
                                           NonRegularFile::Directory),
                         [](const auto& instance) {
                             return std::string(
                                 korvalo::testing::nonRegularFileName(instance.param));
                         });

} // namespace
} // namespace korvalo
