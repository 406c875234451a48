// Anchors: the chain head as a line, the line read back, and what an anchor shows after the
// newest entries were deleted or the chain rewritten; the output stamp that depends on them.
#include "support/archive/ArchiveFixture.h"
#include "support/archive/ArchiveTestData.h"

#include "core/archive/ArchiveStamp.h"
#include "core/archive/DatasetDigest.h"

#include <gmock/gmock.h>

#include <QFile>
#include <QSqlError>

namespace korvalo::testing {
namespace {

using ::testing::HasSubstr;

// The tests take an anchor (entry id, hash and time) from the newest audit entry, write it as a
// line, parse it back and hold it against a chain that has since grown or been altered. Checking
// runs in two stages: verify builds a report on the chain, then verifyAnchors adds its findings to
// that same report. The output stamp tests look up a dataset by its digest and expect the current
// anchor line beside it, provided the archive target asks for stamps. The last test reads that
// setting from a configuration file.
const QString kHash = QString(64, QLatin1Char('c'));

TEST(AnchorLine, ReadsBackWhatItWrites) {
    const ArchiveAnchor anchor{42, kHash, QStringLiteral("2026-03-01T08:00:00.250Z")};
    EXPECT_EQ(anchorLine(anchor), QStringLiteral("42 %1 2026-03-01T08:00:00.250Z").arg(kHash));
    EXPECT_EQ(parseAnchorLine(anchorLine(anchor)).anchor, anchor);
    // Blanks around and between the fields, and a hash in capitals, as one copies it by hand.
    EXPECT_EQ(parseAnchorLine(
                  QStringLiteral("  42\t %1  2026-03-01T08:00:00.250Z \r").arg(kHash.toUpper()))
                  .anchor,
              anchor);
}

TEST(AnchorLine, RefusesWhatIsNotAnAnchor) {
    // Each line breaks one rule. Swapping the last digit for "g" keeps the hash at 64 characters,
    // so the digits themselves are tested and not just the length. A blank between date and time
    // splits the line into four fields, and 30 February has the right shape but is no date.
    const struct {
        QString line;
        const char* error;
    } cases[] = {
        {QString(), "three fields, not 0"},
        {QStringLiteral("42 %1").arg(kHash), "three fields, not 2"},
        {QStringLiteral("42 %1 2026-03-01T08:00:00.250Z x").arg(kHash), "three fields, not 4"},
        {QStringLiteral("0 %1 2026-03-01T08:00:00.250Z").arg(kHash), "\"0\" is not a positive"},
        {QStringLiteral("x1 %1 2026-03-01T08:00:00.250Z").arg(kHash), "\"x1\" is not a positive"},
        {QStringLiteral("42 %1 2026-03-01T08:00:00.250Z").arg(kHash.left(63)),
         "is not 64 hex digits"},
        {QStringLiteral("42 %1g 2026-03-01T08:00:00.250Z").arg(kHash.left(63)),
         "is not 64 hex digits"},
        {QStringLiteral("42 %1 2026-03-01 08:00:00").arg(kHash), "three fields, not 4"},
        {QStringLiteral("42 %1 2026-03-01T08:00:00Z").arg(kHash), "is not yyyy-MM-ddTHH"},
        {QStringLiteral("42 %1 2026-02-30T08:00:00.000Z").arg(kHash), "is not yyyy-MM-ddTHH"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line.toStdString());
        const AnchorParse read = parseAnchorLine(c.line);
        // A refusal must leave the anchor unset as well as give a reason, so callers can test the
        // anchor alone.
        EXPECT_FALSE(read.anchor);
        EXPECT_THAT(read.error.toStdString(), HasSubstr(c.error));
    }
}

class ArchiveAnchors : public ArchiveOnBackend {
protected:
    // Two imports and a link entry: entries 1 .. 3.
    std::unique_ptr<Archive> filledArchive() {
        auto archive = openMigrated();
        EXPECT_TRUE(archive->importSeries(downloadSeries(0, 49)));
        EXPECT_TRUE(archive->appendAudit(QStringLiteral("link"),
                                         {{QStringLiteral("port"), QStringLiteral("COM1")}}));
        // This range starts at 40, inside the first import's 0 to 49, and still has to produce an
        // entry of its own: later tests count on the next entry being number 4.
        EXPECT_TRUE(archive->importSeries(downloadSeries(40, 99)));
        return archive;
    }

    // A change made beside the program, as the database's owner could make it.
    void byHand(const QString& statement) const {
        // The SQL bypasses Archive, so the change leaves no audit entry. Checking the result here
        // matters because a statement that failed would leave the chain intact and the test would
        // then blame verify.
        backend->withConnection([&statement](QSqlDatabase& db) {
            QSqlQuery query(db);
            EXPECT_TRUE(query.exec(statement))
                << statement.toStdString() << ": " << query.lastError().text().toStdString();
        });
    }

    static std::vector<QString> problemTexts(const VerifyReport& report) {
        std::vector<QString> texts;
        for (const VerifyProblem& problem : report.problems)
            texts.push_back(problem.text);
        return texts;
    }
};

TEST_P(ArchiveAnchors, TheHeadIsTheNewestEntry) {
    auto empty = openMigrated();
    // Migration alone writes no audit entry, so there is no head yet. The caller gets an empty
    // result and a reason in errorText.
    EXPECT_FALSE(empty->headAnchor());
    EXPECT_THAT(empty->errorText().toStdString(), HasSubstr("the audit log is empty"));

    auto archive = filledArchive();
    const std::optional<ArchiveAnchor> head = archive->headAnchor();
    ASSERT_TRUE(head);
    const auto entries = archive->auditEntries();
    ASSERT_TRUE(entries);
    ASSERT_EQ(entries->size(), 3U);
    EXPECT_EQ(*head,
              (ArchiveAnchor{entries->back().id, entries->back().hash, entries->back().time}));
}

TEST_P(ArchiveAnchors, AnUntouchedChainKeepsEveryAnchor) {
    auto archive = filledArchive();
    const std::optional<ArchiveAnchor> early = archive->headAnchor();
    // After this entry, early names entry 3 and late names entry 4. An anchor has to stay valid
    // once it is no longer the head.
    ASSERT_TRUE(archive->appendAudit(QStringLiteral("link"), {}));
    const std::optional<ArchiveAnchor> late = archive->headAnchor();
    ASSERT_TRUE(early && late);
    VerifyReport report = archive->verify();
    // The report is passed in and extended, so verify has to run first. With both anchors
    // matching, ok stays true and the count rises to 2.
    archive->verifyAnchors(report, {*early, *late});
    EXPECT_TRUE(report.ok) << report.firstProblem.toStdString();
    EXPECT_EQ(report.anchorsChecked, 2);
}

TEST_P(ArchiveAnchors, AnAnchorShowsWhatTheChainAloneCannot) {
    const struct {
        const char* name;
        QString statement;
        const char* problem;
    } cases[] = {
        // The chain that is left is whole: only the anchor knows entries 3 and 4 existed.
        {"the newest entries deleted", QStringLiteral("DELETE FROM audit_log WHERE id >= 3"),
         "anchor of audit entry 4: the entry is missing (entries were deleted or the chain was "
         "rewritten)"},
        {"the anchored entry rehashed",
         QStringLiteral("UPDATE audit_log SET hash = '%1' WHERE id = 4").arg(kHash),
         "anchor of audit entry 4: the entry's hash is now cccc"},
        {"the anchored entry's time rewritten",
         QStringLiteral("UPDATE audit_log SET at_utc = '2020-01-01T00:00:00.000Z' WHERE id = 4"),
         "anchor of audit entry 4: the entry's time is now 2020-01-01T00:00:00.000Z, not "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs an empty log again, because the statements name entry 4: three entries
        // from filledArchive and one appended below.
        SetUp();
        auto archive = filledArchive();
        ASSERT_TRUE(archive->appendAudit(QStringLiteral("link"), {}));
        const std::optional<ArchiveAnchor> anchor = archive->headAnchor();
        ASSERT_TRUE(anchor);
        ASSERT_EQ(anchor->entryId, 4);
        // The anchor must be taken before the change. Read afterwards, it would describe the
        // altered log and match it.
        byHand(c.statement);
        VerifyReport report = archive->verify();
        archive->verifyAnchors(report, {*anchor});
        EXPECT_FALSE(report.ok);
        ASSERT_FALSE(report.problems.empty());
        // The last problem is inspected because the anchor check runs after verify, which may
        // already have reported the chain itself, as when a stored hash no longer fits its entry.
        EXPECT_THAT(report.problems.back().text.toStdString(), HasSubstr(c.problem));
        EXPECT_EQ(report.problems.back().kind, VerifyProblemKind::Changed);
    }
}

TEST_P(ArchiveAnchors, OutputsOfArchivedDataAreStampedWhenTheArchiveSaysSo) {
    const DataFileContent held = memoryDownload(0, 49);
    // One bound lower than the archived range, so the two datasets are nearly the same but have
    // different digests.
    const DataFileContent other = memoryDownload(0, 48);
    {
        // The block closes the importing archive before the same database is opened again with a
        // target that asks for stamps.
        auto archive = openMigrated();
        ASSERT_TRUE(archive->importSeries(
            seriesFromDataset(viewOf(held), QStringLiteral("file"), QStringLiteral("a.vrd"))));
    }
    ArchiveTarget stamping = backend->target();
    stamping.stampOutputs = true;
    Archive archive(stamping);
    ASSERT_TRUE(archive.open());
    const std::optional<ArchiveAnchor> head = archive.headAnchor();
    ASSERT_TRUE(head);
    const QString digest = datasetSha256(viewOf(held));

    const StampLookup found = lookUpOutputStamp(stamping, viewOf(held));
    // An empty problem text tells a successful lookup from one that could not be carried out. An
    // empty stamp alone would not show the difference.
    EXPECT_EQ(found.problem, QString());
    EXPECT_EQ(found.stamp.dataSha256, digest);
    EXPECT_EQ(found.stamp.anchor, anchorLine(*head));
    // The digest is the one the import stored for these records.
    EXPECT_EQ(scalar(archive, QStringLiteral("SELECT COUNT(*) FROM series WHERE records_sha256 "
                                             "= '%1'")
                                  .arg(digest)),
              1);

    // This dataset was never imported as a series, so its digest matches none and it gets no
    // stamp.
    EXPECT_TRUE(lookUpOutputStamp(stamping, viewOf(other)).stamp.isEmpty());
    // The data is archived, but this target does not ask for stamps, so the result is empty too.
    EXPECT_TRUE(lookUpOutputStamp(backend->target(), viewOf(held)).stamp.isEmpty());
    // A range read out of the archive is archived data, whatever series it spans.
    const StampLookup range = lookUpOutputStamp(archive, datasetSha256(viewOf(other)), true);
    // The same digest went unstamped above. Passing true states that the records came out of the
    // archive, so no single stored series has to match them.
    EXPECT_EQ(range.stamp.dataSha256, datasetSha256(viewOf(other)));
    EXPECT_EQ(range.stamp.anchor, anchorLine(*head));
}

KORVALO_ON_EVERY_ARCHIVE_BACKEND(ArchiveAnchors);

TEST(StampOutputsKey, IsReadFromTheArchivesOwnSection) {
    QTemporaryDir folder;
    const QString conf = folder.filePath(QStringLiteral("archive.conf"));
    QFile file(conf);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The sections cover true, a capitalised False, a missing key and a word that is neither
    // value.
    file.write("[archive]\npath=a.sqlite\nstamp_outputs=true\n"
               "[site]\ndriver=postgresql\ndatabase=k\nstamp_outputs=False\n"
               "[plain]\npath=b.sqlite\n"
               "[wrong]\npath=c.sqlite\nstamp_outputs=yes\n");
    // Closing flushes the buffered text to disk. The calls below open the file by its path and
    // could otherwise read an incomplete one.
    file.close();
    EXPECT_TRUE(chooseArchiveTarget(QString(), conf).target->stampOutputs);
    EXPECT_FALSE(chooseArchiveTarget(QStringLiteral("site"), conf).target->stampOutputs);
    EXPECT_FALSE(chooseArchiveTarget(QStringLiteral("plain"), conf).target->stampOutputs);
    // A path names no section: nothing of [archive] applies to it.
    EXPECT_FALSE(chooseArchiveTarget(folder.filePath("a.sqlite"), conf).target->stampOutputs);
    // An unreadable value rejects the whole target instead of falling back to false, so a typing
    // error cannot quietly switch stamping off.
    const ArchiveTargetChoice wrong = chooseArchiveTarget(QStringLiteral("wrong"), conf);
    EXPECT_FALSE(wrong.target);
    EXPECT_THAT(wrong.error.toStdString(),
                HasSubstr("[wrong]: stamp_outputs=yes is neither true nor false"));
}

} // namespace
} // namespace korvalo::testing
