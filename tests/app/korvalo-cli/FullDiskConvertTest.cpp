// A disk that fills while korvalo-cli convert writes: every form reports "Save File Error" and
// leaves the previous file byte for byte, at several free sizes. The disk fills for real: the
// child runs under a file-size limit, its output read through pipes.
#include "core/files/DataFile.h"
#include "support/core/CliRun.h"
#include "support/core/ExportDataset.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <set>

using namespace korvalo;
using korvalo::testing::CliRun;

namespace {

const QByteArray kOldContents = "the previous file, which must survive\n";
// The buffer a buffered QFile fills before it writes: a limit inside the last one is the case
// a buffered writer used to commit truncated.
constexpr qint64 kQtBuffer = 16384;

QByteArray contents(const QString& file) {
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// 0 free bytes, 4 and 8 KiB, the start of the last buffer and one byte short of the whole.
std::set<qint64> fullDiskSizes(qint64 wholeFile) {
    std::set<qint64> sizes{0, 4096, 8192, (wholeFile - 1) / kQtBuffer * kQtBuffer, wholeFile - 1};
    std::erase_if(sizes, [wholeFile](qint64 size) { return size >= wholeFile || size < 0; });
    return sizes;
}

class FullDiskConvertTest : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        if (!korvalo::testing::cliBuilt())
            GTEST_SKIP() << "korvalo-cli is not built";
        test::fillDataset(3, 1500);
        ASSERT_TRUE(writeDataFile(m_input, viewOf(user())).ok());
    }

    QString path(const QString& name) const { return QDir(m_dir.path()).filePath(name); }

    QTemporaryDir m_dir;
    const QString m_input = path(QStringLiteral("in.vrd"));
};

TEST_P(FullDiskConvertTest, EveryFreeSizeReportsSaveFileErrorAndKeepsThePreviousFile) {
    const QString extension = QString::fromLatin1(GetParam());
    const QString reference = path(QStringLiteral("reference") + extension);
    const CliRun whole = korvalo::testing::runCli({QStringLiteral("convert"), m_input, reference});
    ASSERT_EQ(whole.exitCode, 0) << whole.err.toStdString();
    const QByteArray expected = contents(reference);
    ASSERT_GT(expected.size(), 2 * kQtBuffer);

    const QString target = path(QStringLiteral("out") + extension);
    for (const qint64 free : fullDiskSizes(expected.size())) {
        SCOPED_TRACE("free bytes: " + std::to_string(free));
        {
            QFile old(target);
            ASSERT_TRUE(old.open(QIODevice::WriteOnly));
            old.write(kOldContents);
        }
        const CliRun run = korvalo::testing::runCli({QStringLiteral("convert"), m_input, target},
                                                    60000, static_cast<rlim_t>(free));
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_EQ(run.err.toStdString(), "Save File Error\nkorvalo-cli convert: " +
                                             target.toStdString() + ": File too large\n");
        EXPECT_EQ(contents(target), kOldContents);
        // No temporary file is left beside it.
        EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 3);
    }

    // With room for exactly the file, it is written whole.
    const CliRun fits = korvalo::testing::runCli({QStringLiteral("convert"), m_input, target},
                                                 60000, static_cast<rlim_t>(expected.size()));
    EXPECT_EQ(fits.exitCode, 0) << fits.err.toStdString();
    EXPECT_EQ(contents(target), expected);
}

INSTANTIATE_TEST_SUITE_P(Forms, FullDiskConvertTest,
                         ::testing::Values(".vrd", ".txt", ".doc", ".xls", ".csv"),
                         [](const auto& instance) { return std::string(instance.param + 1); });

} // namespace
