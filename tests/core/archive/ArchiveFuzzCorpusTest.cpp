// Whatever data file the reader accepts, the archive stores so that verify finds it as it was
// imported: every file of the data file fuzzer's corpus, imported one after the other into one
// archive (so their samples also meet as duplicates and conflicts).
#include "support/archive/ArchiveFixture.h"

#include "core/files/DataFile.h"

#include <QDir>
#include <QFileInfo>

namespace korvalo::testing {
namespace {

class ArchiveFuzzCorpus : public ArchiveOnBackend {};

TEST_P(ArchiveFuzzCorpus, EveryFileThatImportsVerifies) {
    const QDir corpus(QStringLiteral(KORVALO_FUZZ_CORPUS_DIR "/datafile"));
    const QFileInfoList files = corpus.entryInfoList(QDir::Files, QDir::Name);
    ASSERT_FALSE(files.isEmpty()) << corpus.path().toStdString();
    auto archive = openMigrated();
    int imported = 0;
    for (const QFileInfo& file : files) {
        SCOPED_TRACE(file.fileName().toStdString());
        const DataFileReadResult read = readDataFile(file.filePath());
        if (!read.ok())
            continue;
        const ArchiveSeries series =
            seriesFromDataset(viewOf(read.content), QStringLiteral("file"), file.fileName());
        if (series.isEmpty())
            continue;
        // A value the database cannot hold (SQLite keeps no NaN) is refused whole, which is
        // fine; what is stored must verify.
        if (archive->importSeries(series))
            ++imported;
        const VerifyReport report = archive->verify();
        EXPECT_TRUE(report.ok) << report.firstProblem.toStdString();
    }
    EXPECT_GT(imported, 0);
}

KORVALO_ON_EVERY_ARCHIVE_BACKEND(ArchiveFuzzCorpus);

} // namespace
} // namespace korvalo::testing
