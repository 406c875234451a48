// korvalo-cli archive verify after an attacker's changes to the tables: each is reported with
// what and where, exit 1. On PostgreSQL the changes the application's own role can make are
// made as that role.
#include "support/archive/ArchiveCliTarget.h"
#include "support/archive/ArchiveFixture.h"
#include "support/archive/ArchiveTestData.h"
#include "support/core/CliRun.h"

#include "core/archive/ArchiveRecords.h"

#include <gmock/gmock.h>

#include <QSqlDatabase>
#include <QSqlError>

#include <functional>

namespace korvalo::testing {
namespace {

using ::testing::HasSubstr;

// One change to the tables and the output it must lead to. The cases fill it by position, so the
// order of the fields matters; the last two have defaults and are left out where a case is only
// statements run by the owner.
struct Tampering {
    const char* name;
    QStringList statements;
    std::vector<const char*> expected; // each a line of the output, or part of one
    // Set only for cases that insert: the role made below is granted SELECT and INSERT, so an
    // UPDATE or DELETE sent as it would be refused and fail the case. On SQLite the flag has no
    // effect.
    bool applicationRole = false;      // PostgreSQL: the application's role can do it
    // Runs after the statements, on the same open connection. It serves changes that need C++,
    // such as bound binary values or steps that differ between the databases.
    std::function<void(QSqlDatabase&)> byHand = {};
};

// The grants README gives the application's role, on the test's database.
QString applicationRole(const ArchiveBackend& backend) {
    // Roles belong to the whole PostgreSQL server, not to one database, so a fixed name could
    // collide between tests. The name takes up to 12 characters of the test database's name, from
    // index 2 on.
    const QString role = QStringLiteral("app_") + backend.target().database.mid(2, 12);
    QString error;
    // EXPECT rather than ASSERT: an ASSERT returns without a value, which does not compile in a
    // function returning QString. A failed grant is reported and the name is returned all the
    // same.
    EXPECT_TRUE(backend.superuserExec(
        {QStringLiteral("CREATE ROLE %1 LOGIN").arg(role),
         QStringLiteral("GRANT CONNECT ON DATABASE %1 TO %2").arg(backend.target().database, role),
         QStringLiteral("GRANT USAGE ON SCHEMA public TO %1").arg(role),
         QStringLiteral("GRANT SELECT, INSERT ON recorders, series, samples, sample_conflicts "
                        "TO %1")
             .arg(role)},
        &error))
        << error.toStdString();
    return role;
}

// The tampering test calls fill(), verify() to see the archive pass, tamper(), then verify()
// again. All of them work on the backend member, so replacing it starts the next round on a new
// archive.
class ArchiveTamper : public ArchiveOnBackend {
protected:
    // Series 1 (samples 0 .. 49) and series 2 (40 .. 99, one value of 00:45 disagreeing).
    void fill() {
        auto archive = openMigrated();
        ASSERT_TRUE(archive->importSeries(downloadSeries(0, 49)));
        ArchiveSeries second = downloadSeries(40, 99);
        // Two channels per time and a series beginning at sample 40 make index 10 = (45 - 40) * 2
        // + 0. Times 40 to 49 are in both series, 20 values in all, and this line makes one of
        // them differ.
        second.samples[10].value = 99.0F; // sample 45, channel 1
        const auto report = archive->importSeries(second);
        ASSERT_TRUE(report) << archive->errorText().toStdString();
        // The 19 other overlapping values agree and count as no conflict. The stored value stays
        // series 1's 25.5 and the 99 goes to sample_conflicts, which the last case relies on.
        ASSERT_EQ(report->conflicts, 1);
    }

    CliRun verify() {
        return runCli({QStringLiteral("archive"), QStringLiteral("verify"),
                       QStringLiteral("--archive"), archiveArgument(*backend)});
    }

    // Runs the case's change on a connection of its own, as the application's role where it
    // can, else as the owner.
    void tamper(const Tampering& c) {
        ArchiveTarget target = backend->target();
        // Asking for the role also creates it, so this can be done once per database: a second
        // call on the same one would fail at CREATE ROLE.
        if (!sqlite() && c.applicationRole)
            target = backend->targetAs(applicationRole(*backend));
        const QString name = QStringLiteral("tamper");
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(
                sqlite() ? QStringLiteral("QSQLITE") : QStringLiteral("QPSQL"), name);
            if (sqlite()) {
                db.setDatabaseName(target.path);
            } else {
                db.setHostName(target.host);
                db.setDatabaseName(target.database);
                db.setUserName(target.user);
            }
            ASSERT_TRUE(db.open()) << db.lastError().text().toStdString();
            // One statement per exec, in the order listed. Deletions depend on that order:
            // sample_conflicts and series refer to recorders, so their rows have to go first.
            for (const QString& statement : c.statements) {
                QSqlQuery query(db);
                EXPECT_TRUE(query.exec(statement))
                    << statement.toStdString() << ": " << query.lastError().text().toStdString();
            }
            if (c.byHand)
                c.byHand(db);
            db.close();
        }
        // The inner braces have ended db and its queries by now. Qt warns when a connection is
        // removed while a QSqlDatabase object still holds it, and close() alone does not give up
        // that hold. Removing it frees the name for the next case.
        QSqlDatabase::removeDatabase(name);
    }
};

TEST_P(ArchiveTamper, EveryChangeIsReportedWithWhatAndWhere) {
    if (!cliBuilt())
        GTEST_SKIP() << "korvalo-cli is not built";
    // Expected texts stop where the rest depends on the machine or the clock, as after "instead
    // of" for the host. Where one ends in a problem count, it also pins that nothing more is
    // reported. Of the 100 samples moved from series 1 (50 times, 2 channels), ten get a line each
    // and the other 90 share one: 11 problems.
    const Tampering cases[] = {
        {"a made-up sample outside every series' range",
         {"INSERT INTO samples (recorder_id, channel, time, value, series_id) VALUES "
          "(1, 1, '2027-01-01 00:00:00', 5, 1)"},
         {"changed: recorder 1 (TH-42 \"Cold room 3\"), channel 1 at 2027-01-01 00:00:00 is in "
          "the samples (5, as series 1) but in no series' records\n1 problem\n"},
         true},
        {"a made-up series",
         {"INSERT INTO series (recorder_id, source, source_name, imported_at, host, os_user, "
          "utc_offset, sample_count, first_time, last_time, channels, records, records_sha256) "
          "VALUES (1, 'download', 'COM9', '2026-03-05T00:00:00.000Z', 'pc', 'op', 0, 0, '', '', "
          "'[]', '', '')"},
         {"changed: series 3 (download of 2026-03-05 by op on pc) has no import entry\n"},
         true},
        {"a made-up conflict",
         {"INSERT INTO sample_conflicts (series_id, recorder_id, channel, time, value, "
          "stored_value) VALUES (1, 1, 2, '2026-03-01 00:03:00', 1, 2)"},
         {"changed: recorder 1 (TH-42 \"Cold room 3\"), channel 2 at 2026-03-01 00:03:00: the "
          "conflict of series 1 (1, stored 2) comes from no series' records\n"},
         true},
        {"a whole download deleted",
         {"DELETE FROM samples WHERE series_id = 2", "DELETE FROM sample_conflicts",
          "DELETE FROM series WHERE id = 2"},
         {"changed: download of ", "(series 2) is missing\n1 problem\n"}},
        {"every recorder's data deleted",
         {"DELETE FROM samples", "DELETE FROM sample_conflicts", "DELETE FROM series",
          "DELETE FROM recorders"},
         {"(series 1) is missing\n", "(series 2) is missing\n2 problems\n"}},
        {"a series' host edited",
         {"UPDATE series SET host = 'elsewhere' WHERE id = 1"},
         {"changed: series 1's host differs from its import entry: \"elsewhere\" instead of \""}},
        {"a series' OS user edited",
         {"UPDATE series SET os_user = 'nobody' WHERE id = 2"},
         {"changed: series 2's OS user differs from its import entry: \"nobody\" instead of \""}},
        {"a series' import time edited",
         {"UPDATE series SET imported_at = '2020-01-01T00:00:00.000Z' WHERE id = 1"},
         {"changed: series 1's import time differs from its import entry: "
          "\"2020-01-01T00:00:00.000Z\" instead of \"20"}},
        {"a recorder renamed",
         {"UPDATE recorders SET title = 'Cold room 4'"},
         {"changed: recorder 1's title differs from its import entries: \"Cold room 4\" instead "
          "of \"Cold room 3\"\n1 problem\n"}},
        {"a recorder's row deleted",
         {},
         {"changed: recorder 1 (TH-42 \"Cold room 3\") of series' entries is missing\n1 "
          "problem\n"},
         false,
         [](QSqlDatabase& db) {
             // PostgreSQL keeps the references to it until its owner drops them.
             QSqlQuery query(db);
             if (db.driverName() == QLatin1String("QPSQL")) {
                 // The names follow PostgreSQL's default for an unnamed foreign key,
                 // table_column_fkey, and one arg() fills both places of %1. With the constraints
                 // in place the DELETE below would be refused.
                 for (const char* table : {"series", "sample_conflicts"})
                     EXPECT_TRUE(query.exec(
                         QStringLiteral("ALTER TABLE %1 DROP CONSTRAINT %1_recorder_id_fkey")
                             .arg(QLatin1String(table))))
                         << query.lastError().text().toStdString();
             }
             EXPECT_TRUE(query.exec(QStringLiteral("DELETE FROM recorders")))
                 << query.lastError().text().toStdString();
         }},
        {"samples moved to another series",
         {"UPDATE samples SET series_id = 2 WHERE series_id = 1"},
         {"changed: recorder 1 (TH-42 \"Cold room 3\"), channel 1 at 2026-03-01 00:00:00 is "
          "stored as series 2's but came with series 1\n",
          "changed: recorder 1 (TH-42 \"Cold room 3\"): 90 more samples stored under another "
          "series than the one that brought them\n11 problems\n"}},
        {"a series' records and their SHA-256 replaced",
         {},
         {"changed: series 1's records SHA-256 differs from its import entry: \"",
          "changed: recorder 1 (TH-42 \"Cold room 3\"), channel 2 at 2026-03-01 00:07:00 is "
          "22.7 in the samples but 99.5 in series 1's records\n2 problems\n"},
         false,
         [](QSqlDatabase& db) {
             ArchiveSeries changed = downloadSeries(0, 49);
             changed.samples[15].value = 99.5F; // sample 7, channel 2
             // The digest is taken over the uncompressed records; only the stored copy is
             // compressed. Replacing both keeps the series row in agreement with itself, so the
             // change shows only against the import entry's SHA-256 and against the samples table,
             // which still holds 22.7.
             const QByteArray records = sortedRecords(changed.samples);
             QSqlQuery query(db);
             query.prepare(
                 QStringLiteral("UPDATE series SET records = ?, records_sha256 = ? WHERE id = 1"));
             query.addBindValue(compressRecords(records));
             query.addBindValue(recordsDigest(records));
             EXPECT_TRUE(query.exec()) << query.lastError().text().toStdString();
         }},
        {"a conflict deleted",
         {"DELETE FROM sample_conflicts"},
         {"changed: recorder 1 (TH-42 \"Cold room 3\"), channel 1 at 2026-03-01 00:45:00: "
          "series 2's value 99 (stored 25.5) is missing from the conflicts\n1 problem\n"}},
    };
    for (const Tampering& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs a new archive: the last one's damage is gone and the ids start again at
        // 1, as the expected texts (series 1 and 2, a made-up 3) require.
        backend = std::make_unique<ArchiveBackend>(GetParam());
        ASSERT_TRUE(backend->ready());
        fill();
        const CliRun untouched = verify();
        // Without this check, the exit code 1 below could come from what fill() wrote rather than
        // from the change.
        ASSERT_EQ(untouched.exitCode, 0) << untouched.out.toStdString();
        tamper(c);
        const CliRun verified = verify();
        EXPECT_EQ(verified.exitCode, 1) << verified.err.toStdString();
        for (const char* expected : c.expected)
            EXPECT_THAT(verified.out.toStdString(), HasSubstr(expected));
    }
}

// Times with a TAB, a line end, a backslash or another control character read back from the
// series' records as they were imported.
TEST_P(ArchiveTamper, ImportsOfTimesWithControlCharactersVerify) {
    if (!cliBuilt())
        GTEST_SKIP() << "korvalo-cli is not built";
    // Six times with two channels each give the 12 samples expected at the end.
    DataFileContent content = memoryDownload(0, 5);
    content.SampleTime[0] = QStringLiteral("2026-03-01\t00:00:00");
    content.SampleTime[1] = QStringLiteral("2026-03-01 00:01:00\r\n");
    // Backslashes as plain text: one before a t, one before x41 and one at the very end. Taken for
    // escapes when read back, they would yield a TAB or an A, or swallow what follows.
    content.SampleTime[2] = QStringLiteral("C:\\time\\x41\\");
    // The length is given in bytes: 11 for the date and its space, then three control characters,
    // 14 in all.
    content.SampleTime[3] = QString::fromUtf8("2026-03-01 \x01\x1b\x7f", 14);
    const QString file = QDir(backend->folder()).filePath(QStringLiteral("control.vrd"));
    ASSERT_TRUE(writeDataFile(file, viewOf(content)));
    const QString archive = archiveArgument(*backend);
    if (!sqlite()) {
        ASSERT_EQ(runCli({"archive", "migrate", "--archive", archive}).exitCode, 0);
    }
    const CliRun imported = runCli({"archive", "import", file, "--archive", archive});
    ASSERT_EQ(imported.exitCode, 0) << imported.err.toStdString();
    const CliRun verified = runCli({"archive", "verify", "--archive", archive});
    EXPECT_EQ(verified.exitCode, 0) << verified.out.toStdString();
    EXPECT_THAT(verified.out.toStdString(), HasSubstr("ok: 1 series, 12 samples"));
}

// Makes the TEST_P bodies run for the backends; GetParam() tells which one is current.
KORVALO_ON_EVERY_ARCHIVE_BACKEND(ArchiveTamper);

} // namespace
} // namespace korvalo::testing
