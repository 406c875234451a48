// The writer thread: an archive that refuses writes is reported, nothing is lost, and what
// waited is written once the archive takes writes again.
#include "support/archive/ArchiveFixture.h"
#include "support/archive/ArchiveTestData.h"

#include "core/archive/ArchiveWriter.h"

#include <QSignalSpy>

#include <atomic>

namespace korvalo::testing {
namespace {

using namespace std::chrono_literals;

// True once the spy has caught a signal, whether it came before this call or during it: the
// writer's thread may emit before the test starts to wait. The limit only ends a broken run.
bool caught(QSignalSpy& spy) {
    for (int waits = 0; spy.isEmpty() && waits < 60; ++waits)
        spy.wait(1000);
    return !spy.isEmpty();
}

struct Refusal {
    const char* name;
    ArchiveDriver driver;
    const char* statement; // run on each new connection while the archive refuses
};

class ArchiveWriterRefusal : public ArchiveOnBackend {};

TEST_P(ArchiveWriterRefusal, AReadOnlyOrFullArchiveIsReportedAndWrittenLater) {
    const Refusal refusals[] = {
        {"read-only file", ArchiveDriver::Sqlite, "PRAGMA query_only = ON"},
        {"full file", ArchiveDriver::Sqlite, "PRAGMA max_page_count = 1"},
        {"read-only server", ArchiveDriver::Postgresql,
         "SET SESSION CHARACTERISTICS AS TRANSACTION READ ONLY"},
    };
    for (const Refusal& refusal : refusals) {
        if (refusal.driver != GetParam())
            continue;
        SCOPED_TRACE(refusal.name);
        backend = std::make_unique<ArchiveBackend>(GetParam());
        openMigrated(); // the schema exists; only writing is refused
        auto refuse = std::make_shared<std::atomic<bool>>(true);
        ArchiveWriter writer(backend->target());
        const QString statement = QString::fromUtf8(refusal.statement);
        writer.setOpenHook([refuse, statement](Archive& archive) {
            if (*refuse)
                QSqlQuery(archive.database()).exec(statement);
        });
        writer.setRetryInterval(50ms);
        QSignalSpy failed(&writer, &ArchiveWriter::failed);
        QSignalSpy written(&writer, &ArchiveWriter::written);
        QSignalSpy recovered(&writer, &ArchiveWriter::recovered);

        const DataFileContent dataset = memoryDownload(0, 299);
        writer.submit(seriesFromDataset(viewOf(dataset), QStringLiteral("download"), "COM1"));
        ASSERT_TRUE(caught(failed));
        EXPECT_FALSE(failed.first().at(0).toString().isEmpty());
        EXPECT_EQ(failed.first().at(1).toInt(), 1);
        writer.submit(downloadSeries(300, 309));
        EXPECT_EQ(written.count(), 0);
        EXPECT_EQ(dataset.SampleCount, 300); // the dataset itself is never touched

        *refuse = false;
        ASSERT_TRUE(caught(recovered));
        EXPECT_EQ(written.count(), 2);
        Archive archive(backend->target());
        ASSERT_TRUE(archive.open());
        EXPECT_EQ(scalar(archive, QStringLiteral("SELECT COUNT(*) FROM samples")), 2 * 310);
        EXPECT_TRUE(archive.verify().ok);
    }
}

TEST_P(ArchiveWriterRefusal, AuditEntriesAndSeriesKeepTheirOrder) {
    openMigrated();
    {
        ArchiveWriter writer(backend->target());
        writer.submitAudit(QStringLiteral("link"), {{QStringLiteral("port"), "COM1"}});
        writer.submit(downloadSeries(0, 9));
        writer.submitAudit(QStringLiteral("download"), {{QStringLiteral("samples"), 10}});
    } // the writer finishes what waits before it stops
    Archive archive(backend->target());
    ASSERT_TRUE(archive.open());
    const auto entries = archive.auditEntries();
    ASSERT_TRUE(entries);
    ASSERT_EQ(entries->size(), 3U);
    EXPECT_EQ((*entries)[0].kind, QStringLiteral("link"));
    EXPECT_EQ((*entries)[1].kind, QStringLiteral("import"));
    EXPECT_EQ((*entries)[2].kind, QStringLiteral("download"));
}

KORVALO_ON_EVERY_ARCHIVE_BACKEND(ArchiveWriterRefusal);

} // namespace
} // namespace korvalo::testing
