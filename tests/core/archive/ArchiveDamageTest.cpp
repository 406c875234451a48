// A damaged SQLite file: the writer thread refuses it with the check's message and writes
// nothing, and verify calls every problem damage, not a change.
#include "support/archive/ArchiveBackends.h"
#include "support/archive/ArchiveTestData.h"
#include "support/archive/DamagedFile.h"

#include "core/archive/Archive.h"
#include "core/archive/ArchiveWriter.h"

#include <gmock/gmock.h>

#include <QFile>
#include <QSignalSpy>

namespace korvalo::testing {
namespace {

using namespace std::chrono_literals;
using ::testing::StartsWith;

// A file this process has never opened: the check of its first writing open is still to come.
ArchiveTarget damagedCopy(const ArchiveBackend& backend) {
    {
        Archive original(backend.target());
        EXPECT_TRUE(original.open()) << original.errorText().toStdString();
        EXPECT_TRUE(original.importSeries(downloadSeries(0, 2999)));
    }
    ArchiveTarget copy = backend.target();
    copy.path = backend.folder() + QStringLiteral("/copy.sqlite");
    EXPECT_TRUE(QFile::copy(backend.target().path, copy.path));
    overwriteSqlitePages(copy.path, {3, sqlitePageCount(copy.path) / 2});
    return copy;
}

TEST(ArchiveDamage, TheWriterRefusesADamagedFileAndWritesNothing) {
    ArchiveBackend backend(ArchiveDriver::Sqlite);
    ASSERT_TRUE(backend.ready());
    const ArchiveTarget target = damagedCopy(backend);
    const QByteArray before = fileDigest(target.path);

    ArchiveWriter writer(target);
    writer.setRetryInterval(20ms);
    QSignalSpy failed(&writer, &ArchiveWriter::failed);
    writer.submit(downloadSeries(3000, 3009));
    writer.submitAudit(audit::kLink, {{QStringLiteral("port"), "COM1"}});
    writer.waitUntilTried();
    ASSERT_FALSE(failed.isEmpty());
    const QString message = failed.first().at(0).toString();
    EXPECT_THAT(message.toStdString(), StartsWith("damaged: " + target.path.toStdString() + ": "));
    // Every retry meets the same refusal, from the one check of this process.
    ASSERT_TRUE(failed.wait(5000));
    EXPECT_EQ(failed.last().at(0).toString(), message);
    EXPECT_EQ(failed.last().at(1).toInt(), 2);
    EXPECT_EQ(fileDigest(target.path), before);
}

TEST(ArchiveDamage, VerifyReportsDamageAloneWhenTheFileReads) {
    ArchiveBackend backend(ArchiveDriver::Sqlite);
    ASSERT_TRUE(backend.ready());
    const ArchiveTarget target = damagedCopy(backend);
    Archive archive(target);
    ASSERT_TRUE(archive.open(ArchiveAccess::ReadOnly)) << archive.errorText().toStdString();
    const VerifyReport report = archive.verify();
    EXPECT_FALSE(report.ok);
    ASSERT_FALSE(report.problems.empty());
    for (const VerifyProblem& problem : report.problems) {
        EXPECT_EQ(problem.kind, VerifyProblemKind::Damaged) << problem.text.toStdString();
        EXPECT_THAT(problem.text.toStdString(), StartsWith(target.path.toStdString() + ": "));
    }
    // A writing open of the same file in this process is refused with the same finding.
    Archive writer(target);
    EXPECT_FALSE(writer.open());
    EXPECT_TRUE(writer.damaged());
    EXPECT_EQ(writer.errorText().section(QStringLiteral(" (and"), 0, 0),
              QStringLiteral("damaged: ") + report.problems.front().text);
}

} // namespace
} // namespace korvalo::testing
