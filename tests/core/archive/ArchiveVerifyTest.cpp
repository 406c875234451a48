// verify finds what a hand with database access changed; migration keeps what was stored.
#include "support/archive/ArchiveFixture.h"
#include "support/archive/ArchiveTestData.h"

#include "core/archive/ArchiveSchema.h"

#include <gmock/gmock.h>

namespace korvalo::testing {
namespace {

using ::testing::HasSubstr;

// One change made directly in the database: the name labels a failure, the statement makes the
// change behind the archive's back, and expectedProblem is a piece of the text that verify must
// then report.
struct Tampering {
    const char* name;
    const char* statement;
    const char* expectedProblem;
};

class ArchiveVerify : public ArchiveOnBackend {
protected:
    // Two downloads (series 1 and 2) and a link entry: three audit entries.
    std::unique_ptr<Archive> filledArchive() {
        // The order of the calls fixes the ids that the tests rely on: audit entry 1 is the import
        // of series 1, entry 2 the link, entry 3 the import of series 2. The downloads overlap
        // from 40 to 49, so the second one also brings samples that are already stored.
        auto archive = openMigrated();
        EXPECT_TRUE(archive->importSeries(downloadSeries(0, 49)));
        EXPECT_TRUE(archive->appendAudit(QStringLiteral("link"),
                                         {{QStringLiteral("port"), QStringLiteral("COM1")}}));
        EXPECT_TRUE(archive->importSeries(downloadSeries(40, 99)));
        return archive;
    }
};

TEST_P(ArchiveVerify, AnUntouchedArchivePasses) {
    auto archive = filledArchive();
    const VerifyReport report = archive->verify();
    EXPECT_TRUE(report.ok) << report.firstProblem.toStdString();
    EXPECT_EQ(report.seriesChecked, 2);
    // Samples are counted once however many series brought them: 100 different times (0 to 99) on
    // 2 channels make 200, not the 220 that 50 and 60 times would give.
    EXPECT_EQ(report.samplesChecked, 200);
    // Only the link was appended explicitly; each import writes an audit entry of its own.
    EXPECT_EQ(report.auditEntriesChecked, 3);
}

TEST_P(ArchiveVerify, FindsEveryChangeMadeByHand) {
    // The place of the report depends on the change. An edited audit entry is reported itself,
    // because its stored hash no longer fits its content. A removed one is reported at its
    // successor: without entry 2, the previous hash kept in entry 3 does not match entry 1.
    const Tampering cases[] = {
        {"a series digest replaced",
         "UPDATE series SET records_sha256 = "
         "'0000000000000000000000000000000000000000000000000000000000000000' WHERE id = 2",
         "series 2: its records do not match their SHA-256"},
        {"a stored sample edited",
         "UPDATE samples SET value = 99.5 WHERE series_id = 1 AND "
         "channel = 2 AND time = '2026-03-01 00:07:00'",
         "channel 2 at 2026-03-01 00:07:00 is 99.5 in the samples but 22.7 in series 1's "
         "records"},
        {"a stored sample deleted",
         "DELETE FROM samples WHERE series_id = 2 AND channel = 1 AND "
         "time = '2026-03-01 01:30:00'",
         "channel 1 at 2026-03-01 01:30:00 is missing from the samples (series 2 brought"},
        {"a sample added",
         "INSERT INTO samples (recorder_id, channel, time, value, series_id) "
         "VALUES (1, 3, '2026-03-01 00:01:00', 5, 1)",
         "channel 3 at 2026-03-01 00:01:00 is in the samples (5, as series 1) but in no "
         "series' records"},
        {"an audit entry removed", "DELETE FROM audit_log WHERE id = 2",
         "audit entry 3: the entry before it was changed or removed"},
        {"an audit entry's details edited",
         "UPDATE audit_log SET details = '{\"port\":\"COM2\"}' WHERE id = 2",
         "audit entry 2: its content does not match its hash"},
        {"an audit entry's user edited", "UPDATE audit_log SET os_user = 'nobody' WHERE id = 1",
         "audit entry 1: its content does not match its hash"},
    };
    for (const Tampering& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case needs a new database, since no change is undone and the ids must start from 1
        // again. The archive of the previous turn is already destroyed here, because it is
        // declared inside the loop.
        backend = std::make_unique<ArchiveBackend>(GetParam());
        ASSERT_TRUE(backend->ready());
        auto archive = filledArchive();
        execByHand(*archive, QString::fromUtf8(c.statement));
        const VerifyReport report = archive->verify();
        EXPECT_FALSE(report.ok);
        // One change can lead to several problems, so all texts are joined and searched; the
        // expected one need not come first.
        QStringList problems;
        for (const VerifyProblem& found : report.problems)
            problems << found.text;
        EXPECT_THAT(problems.join('\n').toStdString(), HasSubstr(c.expectedProblem));
    }
}

TEST_P(ArchiveVerify, AnArchiveOfTheFirstSchemaIsMigratedWithItsContent) {
    // The first schema version, as the first release created it, holding one download.
    backend->withConnection([](QSqlDatabase& db) {
        const auto run = [&db](const QString& statement) {
            QSqlQuery query(db);
            ASSERT_TRUE(query.exec(statement)) << statement.toStdString();
        };
        // Each element holds the statements of one migration step. Running only the first leaves
        // the database at the oldest schema, which is what the migration has to start from.
        const std::vector<QStringList> steps = archiveMigrationSteps(
            db.driverName() == QLatin1String("QSQLITE") ? ArchiveDriver::Sqlite
                                                        : ArchiveDriver::Postgresql);
        for (const QString& statement : steps.front())
            run(statement);
        run(QStringLiteral("INSERT INTO recorders (type_name, title, first_seen, last_seen) "
                           "VALUES ('TH-42', 'Cold room 3', '2026-03-02T00:00:00.000Z', "
                           "'2026-03-02T00:00:00.000Z')"));
        // Three times on one channel, which must agree with the sample_count of 3 in the INSERT
        // below and with the three sample rows added at the end.
        const ArchiveSeries series = downloadSeries(0, 2, {1});
        const QByteArray records = encodeRecords(series.samples);
        QSqlQuery insert(db);
        ASSERT_TRUE(insert.prepare(QStringLiteral(
            "INSERT INTO series (recorder_id, source, source_name, imported_at, host, os_user, "
            "utc_offset, sample_count, first_time, last_time, channels, records, "
            "records_sha256) VALUES (1, 'download', 'COM1', '2026-03-02T00:00:00.000Z', 'pc', "
            "'op', 0, 3, ?, ?, ?, ?, ?)")));
        insert.addBindValue(memoryTime(0));
        insert.addBindValue(memoryTime(2));
        insert.addBindValue(channelsText(series.channels));
        // The column takes the compressed records, while the digest is made from the uncompressed
        // ones. Both come from the same bytes, otherwise verify would report series 1.
        insert.addBindValue(compressRecords(records));
        insert.addBindValue(recordsDigest(records));
        ASSERT_TRUE(insert.exec());
        // Its import entry of that schema: the series' id and SHA-256 only.
        const QString details =
            QStringLiteral("{\"series\":1,\"sha256\":\"%1\"}").arg(recordsDigest(records));
        const QString at = QStringLiteral("2026-03-02T00:00:00.000Z");
        QSqlQuery entry(db);
        ASSERT_TRUE(entry.prepare(QStringLiteral(
            "INSERT INTO audit_log (at_utc, host, os_user, kind, details, previous_hash, hash) "
            "VALUES (?, 'pc', 'op', 'import', ?, '', ?)")));
        entry.addBindValue(at);
        entry.addBindValue(details);
        // The previous hash is empty because this is the first entry of the chain. The other
        // arguments must equal the values stored in the row, or verify would find that content and
        // hash differ.
        entry.addBindValue(auditEntryHash({}, at, QStringLiteral("pc"), QStringLiteral("op"),
                                          QStringLiteral("import"), details));
        ASSERT_TRUE(entry.exec());
        for (int i = 0; i < 3; ++i) {
            QSqlQuery sample(db);
            sample.prepare(QStringLiteral("INSERT INTO samples (recorder_id, channel, time, "
                                          "value, series_id) VALUES (1, 1, ?, ?, 1)"));
            sample.addBindValue(memoryTime(i));
            sample.addBindValue(static_cast<double>(memoryValue(i, 1)));
            ASSERT_TRUE(sample.exec());
        }
    });

    // Opened directly rather than through openMigrated(), so that the test sees what open() itself
    // does with an old schema.
    Archive archive(backend->target());
    const bool opened = archive.open();
    if (sqlite()) {
        // A file is migrated as it opens.
        EXPECT_TRUE(opened) << archive.errorText().toStdString();
    } else {
        // A server's archive waits for its owner and takes nothing meanwhile.
        EXPECT_FALSE(opened);
        // The refusal is a state of its own, and the connection stays usable: the two counts below
        // are read through the same object and show that neither refused call left a row behind.
        EXPECT_EQ(archive.state(), ArchiveState::NeedsMigration);
        EXPECT_THAT(archive.errorText().toStdString(), HasSubstr("needs migration"));
        EXPECT_FALSE(archive.importSeries(downloadSeries(3, 5, {1})));
        EXPECT_FALSE(archive.appendAudit(QStringLiteral("link"), {}));
        EXPECT_EQ(scalar(archive, QStringLiteral("SELECT COUNT(*) FROM samples")), 3);
        EXPECT_EQ(scalar(archive, QStringLiteral("SELECT COUNT(*) FROM audit_log")), 1);
        ASSERT_TRUE(archive.migrate()) << archive.errorText().toStdString();
    }
    // From here on both backends must be in the same condition, whether open() or migrate() did
    // the work.
    EXPECT_EQ(archive.schemaVersion(), kArchiveSchemaVersion);
    EXPECT_EQ(archive.state(), ArchiveState::Ready);
    const VerifyReport report = archive.verify();
    EXPECT_TRUE(report.ok) << report.firstProblem.toStdString();
    EXPECT_EQ(report.samplesChecked, 3);
    // The import entry inserted by hand carries only the series' id and SHA-256. It is counted as
    // an older form and does not make verify fail.
    EXPECT_EQ(report.olderFormEntries, 1);
    // The migration put the row into the chain once.
    const auto entries = archive.auditEntries();
    // The old import entry and the new migrated one; the refused appendAudit added nothing.
    ASSERT_EQ(entries->size(), 2U);
    EXPECT_EQ(entries->back().kind, QStringLiteral("migrated"));
    EXPECT_EQ(archive.series(1).front().host, QStringLiteral("pc"));

    // Times 0 to 2 are already there from the old schema and count as duplicates, 3 to 5 are new,
    // which makes 6 in all. Migrated samples are therefore compared like any others.
    const auto more = archive.importSeries(downloadSeries(0, 5, {1}));
    ASSERT_TRUE(more) << archive.errorText().toStdString();
    EXPECT_EQ(more->stored, 3);
    EXPECT_EQ(more->duplicates, 3);
    EXPECT_EQ(archive.loadRange(1, {}, {})->content.SampleCount, 6);
    EXPECT_TRUE(archive.verify().ok) << archive.verify().firstProblem.toStdString();

    // The old import entry says nothing about the host, so this change can only be noticed through
    // the migrated entry, which recorded the host as it was at the migration.
    execByHand(archive, QStringLiteral("UPDATE series SET host = 'elsewhere' WHERE id = 1"));
    EXPECT_EQ(archive.verify().firstProblem, QStringLiteral("series 1's host differs from the "
                                                            "migrated entry: \"elsewhere\" "
                                                            "instead of \"pc\""));
}

TEST_P(ArchiveVerify, ASchemaNewerThanTheProgramIsNeitherReadNorWritten) {
    {
        // The inner block closes this archive before the second one opens the same database with a
        // version one above the program's own.
        auto archive = openMigrated();
        execByHand(*archive, QStringLiteral("UPDATE schema_version SET version = %1")
                                 .arg(kArchiveSchemaVersion + 1));
    }
    Archive archive(backend->target());
    EXPECT_FALSE(archive.open());
    // Unlike an old schema, a newer one is refused on both backends, and a file is no exception.
    EXPECT_EQ(archive.state(), ArchiveState::TooNew);
    EXPECT_FALSE(archive.importSeries(downloadSeries(0, 1)));
}

// Tests written with TEST_P run only once they are instantiated; without this line none of the
// ArchiveVerify tests would.
KORVALO_ON_EVERY_ARCHIVE_BACKEND(ArchiveVerify);

} // namespace
} // namespace korvalo::testing

namespace korvalo::testing {
namespace {

// The grants the README gives the application's role are enough to archive, and no more.
TEST(ArchiveGrants, TheApplicationsRoleAddsButNeverChanges) {
    // A plain TEST with a fixed driver, because roles and grants exist on the server only. Where
    // no server can be used the test is skipped, not failed.
    ArchiveBackend backend(ArchiveDriver::Postgresql);
    if (!backend.ready())
        GTEST_SKIP() << backend.why().toStdString();
    {
        // The owner sets up the schema and is gone before the application's role connects. The
        // result of open() is left unchecked, since migrate() is the call that has to succeed.
        Archive owner(backend.target());
        owner.open();
        ASSERT_TRUE(owner.migrate()) << owner.errorText().toStdString();
    }
    QString error;
    const QString role = backend.createApplicationRole(&error);
    ASSERT_FALSE(role.isEmpty()) << error.toStdString();

    Archive app(backend.targetAs(role));
    ASSERT_TRUE(app.open()) << app.errorText().toStdString();
    ASSERT_TRUE(app.importSeries(downloadSeries(0, 9))) << app.errorText().toStdString();
    // A second import of the recorder updates its last-seen time, and keeps a conflict.
    ArchiveSeries changed = downloadSeries(5, 14);
    // Sample 0 of this series is at time 5, which the first import already stored with another
    // value, hence exactly one conflict. The rest of 5 to 9 are duplicates and 10 to 14 are new.
    changed.samples[0].value = 1.0F;
    const auto report = app.importSeries(changed);
    ASSERT_TRUE(report) << app.errorText().toStdString();
    EXPECT_EQ(report->conflicts, 1);
    EXPECT_TRUE(app.appendAudit(QStringLiteral("print"), {{QStringLiteral("form"), "graph"}}));
    // The newest live values are written, then overwritten.
    for (const char* time : {"2026-03-01 00:20:00", "2026-03-01 00:20:05"}) {
        EXPECT_TRUE(app.storeLatestPoll({QStringLiteral("TH-42"),
                                         QStringLiteral("Cold room 3"),
                                         QString::fromLatin1(time),
                                         {{1, 20.5F}}}))
            << app.errorText().toStdString();
    }
    // Verifying needs no more than the role's own rights, and a kept conflict does not count as a
    // problem.
    EXPECT_TRUE(app.verify().ok);
    for (const char* statement :
         {"UPDATE samples SET value = 0", "DELETE FROM audit_log",
          "UPDATE series SET records_sha256 = ''", "UPDATE recorders SET title = 'x'"}) {
        // Goes straight to the connection, past the methods of Archive, so the refusal has to come
        // from the database itself. The recorders case is the narrow one: the second import could
        // update the last-seen time in that table, but the title stays closed to the role.
        QSqlQuery query(app.database());
        EXPECT_FALSE(query.exec(QString::fromUtf8(statement))) << statement;
    }
}

} // namespace
} // namespace korvalo::testing
