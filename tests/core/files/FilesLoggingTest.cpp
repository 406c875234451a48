// The files' debug log: each whole file written and each data file read, with its size, outcome
// and time, when the rules turn korvalo.files on.
#include "core/files/AtomicFileWriter.h"
#include "core/files/DataFile.h"
#include "support/core/LogCapture.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace korvalo {
namespace {

using testing::LogCapture;

// Checks the log lines that whole-file writes and data file reads leave under korvalo.files. Each
// test works in a temporary folder while a LogCapture collects the log, then compares the
// collected lines by position, so the order of the calls is the order of the expected lines. Just
// the beginning of each line is compared, because the time at its end differs from run to run.
const QString kFilesDebug = QStringLiteral("korvalo.files.debug=true");

TEST(FilesLogging, EachWriteIsLoggedWithItsSizeAndOutcome) {
    QTemporaryDir dir;
    const QString file = QDir(dir.path()).filePath(QStringLiteral("run.vrd"));
    LogCapture capture("korvalo.files", kFilesDebug);
    ASSERT_TRUE(writeFileAtomically(file, QByteArray(5, 'x')).ok());
    // A folder in the target's place is refused, and the log says why.
    const FileWriteResult refused = writeFileAtomically(dir.path(), QByteArray(3, 'x'));
    ASSERT_FALSE(refused.ok());

    // This has to stop the test when it fails, since the lines below are taken by index.
    ASSERT_EQ(capture.lines().size(), 2) << capture.text();
    EXPECT_TRUE(capture.lines()[0].startsWith(
        QStringLiteral("debug write %1: 5 bytes, written, ").arg(file)))
        << capture.text();
    // The reason in the log must be the same text that the caller gets in refused.error.
    EXPECT_TRUE(capture.lines()[1].startsWith(
        QStringLiteral("debug write %1: 3 bytes, failed: %2, ").arg(dir.path(), refused.error)))
        << capture.text();
    // The time can't be predicted, so only its lower bound is checked; a write may well take 0 ms.
    for (const QString& line : capture.lines())
        EXPECT_GE(LogCapture::endingMs(line), 0) << line.toStdString();
}

TEST(FilesLogging, EachDataFileReadIsLoggedWithItsSamplesOrItsError) {
    QTemporaryDir dir;
    const QString good = QDir(dir.path()).filePath(QStringLiteral("good.vrd"));
    const QString cut = QDir(dir.path()).filePath(QStringLiteral("cut.vrd"));
    const QByteArray bytes = encodeDataFile(viewOf(DataFileContent{}));
    ASSERT_TRUE(writeFileAtomically(good, bytes).ok());
    ASSERT_TRUE(writeFileAtomically(cut, bytes.left(3)).ok());
    // The capture starts after both files are written; otherwise their write lines would come
    // first and the count of two would be wrong.
    LogCapture capture("korvalo.files", kFilesDebug);
    ASSERT_TRUE(readDataFile(good).ok());
    const DataFileReadResult failed = readDataFile(cut);
    ASSERT_FALSE(failed.ok());

    ASSERT_EQ(capture.lines().size(), 2) << capture.text();
    // A dataset without samples still encodes to some bytes, so the expected size is taken from
    // the encoded array.
    EXPECT_TRUE(capture.lines()[0].startsWith(
        QStringLiteral("debug read %1: %2 bytes, 0 samples, no error, ")
            .arg(good)
            .arg(bytes.size())))
        << capture.text();
    EXPECT_TRUE(
        capture.lines()[1].startsWith(QStringLiteral("debug read %1: 3 bytes, 0 samples, %2, ")
                                          .arg(cut, dataFileErrorText(failed))))
        << capture.text();
}

} // namespace
} // namespace korvalo
