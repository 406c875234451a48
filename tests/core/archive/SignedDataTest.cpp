// The data a signature names: a dataset archived once and read back whole from its series'
// records, hashing as it did; and verify's check of a signature against it.
#include "support/archive/ArchiveFixture.h"
#include "support/archive/ArchiveTestData.h"

#include "core/archive/DatasetDigest.h"
#include "core/archive/Signature.h"
#include "core/archive/SignedData.h"

#include <gmock/gmock.h>

namespace korvalo::testing {
namespace {

using ::testing::HasSubstr;

// Runs against each archive backend and follows signed data from the archive to verify. The first
// test archives a dataset, compares what is read back with the original and archives it again to
// see that the stored series is reused. The second signs a stored series through the audit trail,
// changes the database with plain SQL and expects verify to name the signature. Both rely on a
// newly created archive, where the first series gets id 1.
class SignedDataTest : public ArchiveOnBackend {};

TEST_P(SignedDataTest, AnArchivedDatasetReadsBackAsItWasAndIsArchivedOnce) {
    auto archive = openMigrated();
    // The channels are 3 and then 1, so a reader that sorted them by number would swap the slots
    // checked below.
    DataFileContent file = memoryDownload(0, 29, {3, 1});
    file.SampleValue[4][0] = -0.0F; // a value whose text form must come back as it was

    const ArchivedDataset first = archiveDataset(*archive, file, QStringLiteral("cold.vrd"));
    ASSERT_TRUE(first.ok) << first.error.toStdString();
    EXPECT_EQ(first.archivedAs, QStringLiteral("archived as series 1"));
    // The digest is computed here from the file as it was before archiving, so it ties the stored
    // series to the original data and not just to itself.
    EXPECT_EQ(first.data.sha256, datasetSha256(viewOf(file)));
    EXPECT_EQ(first.data.source, kSignedSeries);
    EXPECT_EQ(first.data.from, memoryTime(0));
    EXPECT_EQ(first.data.to, memoryTime(29));
    ASSERT_EQ(first.content.SampleCount, file.SampleCount);
    ASSERT_EQ(first.content.ChannelCount, 2);
    EXPECT_EQ(first.content.ChannelInfo[0].Number, QStringLiteral("3"));
    EXPECT_EQ(first.content.ChannelInfo[1].Number, QStringLiteral("1"));
    EXPECT_EQ(first.content.SampleTime, file.SampleTime);
    for (int i = 0; i < file.SampleCount; ++i)
        for (size_t slot = 0; slot < 2; ++slot)
            EXPECT_EQ(first.content.SampleValue[i][slot], file.SampleValue[i][slot]);

    // The other file name must not matter: the same data leads back to series 1. An empty
    // archivedAs tells the caller that nothing new was stored, and the row count confirms it.
    const ArchivedDataset again = archiveDataset(*archive, file, QStringLiteral("copy.vrd"));
    ASSERT_TRUE(again.ok);
    EXPECT_TRUE(again.archivedAs.isEmpty());
    EXPECT_EQ(again.data.seriesIds, std::vector<qint64>{1});
    EXPECT_EQ(scalar(*archive, "SELECT COUNT(*) FROM series"), 1);
}

TEST_P(SignedDataTest, VerifyFindsASignedSeriesChangedAfterwards) {
    // In the first case the series still agrees with its own digest, because both were copied
    // together. Only the digest kept in the signature can show that the data is no longer what was
    // signed.
    const struct {
        const char* name;
        const char* statement;
    } cases[] = {
        // Series 1 holds series 2's records, digest and all.
        {"records replaced",
         "UPDATE series SET records = (SELECT records FROM series WHERE id = 2), "
         "records_sha256 = (SELECT records_sha256 FROM series WHERE id = 2) WHERE id = 1"},
        // The records stay; the value the archive keeps is another.
        {"a stored sample edited",
         "UPDATE samples SET value = 99.5 WHERE series_id = 1 AND channel = 2 AND "
         "time = '2026-03-01 00:07:00'"},
    };
    for (const auto& tampering : cases) {
        SCOPED_TRACE(tampering.name);
        // The statements name series 1 and 2 by id, and the first case leaves the archive altered,
        // so each case starts from an empty one.
        backend = std::make_unique<ArchiveBackend>(GetParam()); // an archive of its own
        auto archive = openMigrated();
        ASSERT_TRUE(archive->importSeries(downloadSeries(0, 49)));
        // The second series is there to supply the records that the first case copies over series
        // 1.
        ASSERT_TRUE(archive->importSeries(downloadSeries(100, 149)));
        Signature signature;
        // The signature takes its data from the series as archived, before the change, which is
        // what verify later compares with.
        signature.data = loadArchivedSeries(*archive, 1).data;
        signature.meaning = QStringLiteral("Approved");
        signature.login = QStringLiteral("qa");
        signature.fullName = QStringLiteral("Quinn Auditor");
        ASSERT_TRUE(archive->appendAudit(audit::kSignature, signatureDetails(signature)));
        // A good report before the change shows that the problem found afterwards comes from the
        // statement alone.
        VerifyReport report = archive->verify();
        EXPECT_TRUE(report.ok) << report.firstProblem.toStdString();

        execByHand(*archive, QString::fromLatin1(tampering.statement));
        report = archive->verify();
        std::vector<std::string> texts;
        for (const VerifyProblem& problem : report.problems)
            texts.push_back(problem.text.toStdString());
        // Contains is used because the same change may give rise to other problems beside the one
        // about the signature.
        EXPECT_THAT(texts, ::testing::Contains(
                               "signature 3 (Approved by Quinn Auditor (qa)) names data that no "
                               "longer matches"));
    }
}

// Tests written with TEST_P run only for the parameters a suite is instantiated with; this line
// supplies the backends.
KORVALO_ON_EVERY_ARCHIVE_BACKEND(SignedDataTest);

} // namespace
} // namespace korvalo::testing
