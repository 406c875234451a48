// The audit chain as someone with database access would attack it: edited, deleted, reordered,
// inserted and forged entries are reported. On PostgreSQL the server writes every entry, and
// the application's role cannot touch the log itself.
#include "support/archive/ArchiveFixture.h"
#include "support/archive/ArchiveTestData.h"

#include "core/archive/ArchiveSchema.h"

#include <gmock/gmock.h>

#include <QRegularExpression>
#include <QSqlError>

namespace korvalo::testing {
namespace {

using ::testing::AllOf;
using ::testing::Contains;
using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::StartsWith;

// Audit entries are written through Archive, the log table is then changed with plain SQL, and
// verify must name the entry where the damage shows. The first suite runs a table of such changes
// on each backend, and on the server it first checks that the application's role is refused them.
// The second needs PostgreSQL: its tests migrate as the owner, usually connect as a restricted
// role, and read the stamped columns straight from the table. They also cover an older archive
// being migrated and a connection the server ended. The helpers build SQL literals and entries
// whose link and hash are correct, so that a forgery fails on its position, time or origin alone.
QString quoted(const QString& text) {
    // A quote inside the text is doubled, as SQL literals require: it's becomes 'it''s'.
    return QLatin1Char('\'') + QString(text).replace(QLatin1Char('\''), QStringLiteral("''")) +
           QLatin1Char('\'');
}

// A client-written entry as a hand would add it, with a correct link and hash.
QString forgedEntry(qint64 id, const QString& time, const QString& previousHash) {
    const QString details = QStringLiteral("{\"file\":\"forged.pdf\"}");
    // The hash covers the same values the statement below inserts. The row is therefore consistent
    // in itself, and recomputing its hash finds nothing wrong.
    const QString hash = auditEntryHash(previousHash, time, QStringLiteral("pc"),
                                        QStringLiteral("op"), QStringLiteral("print"), details);
    // The id fills %1 first, then the four strings go in together. Replacing them in one call
    // means a percent sign inside one value is not taken for a placeholder of the next.
    return QStringLiteral("INSERT INTO audit_log (id, at_utc, host, os_user, kind, details, "
                          "previous_hash, hash) VALUES (%1, %2, 'pc', 'op', 'print', %3, %4, %5)")
        .arg(id)
        .arg(quoted(time), quoted(details), quoted(previousHash), quoted(hash));
}

// The texts stay separate here, because the tests match the start of a single problem and not a
// substring of the whole report.
std::vector<std::string> problemTexts(const VerifyReport& report) {
    std::vector<std::string> texts;
    for (const VerifyProblem& problem : report.problems)
        texts.push_back(problem.text.toStdString());
    return texts;
}

struct AuditTampering {
    const char* name;
    // The statements, from the entries as they were written.
    std::function<QStringList(const std::vector<AuditEntry>&)> statements;
    // The beginning of one problem text. Others may stand beside it, since one change can break
    // more than one entry.
    const char* expectedProblem;
};

// The ids refer to the log from threeEntries: 1 is the link, 2 the import and 3 the print. A case
// that needs real hashes or times takes them from the entries passed in, where index 0 is entry 1.
const AuditTampering kAuditTamperings[] = {
    {"an entry's details edited",
     [](const auto&) {
         // The stored hash is left as it was, so the hash recomputed from the new details no
         // longer equals it.
         return QStringList{
             QStringLiteral("UPDATE audit_log SET details = '{\"port\":\"COM2\"}' WHERE id = 2")};
     },
     "audit entry 2: its content does not match its hash"},
    {"an entry's time edited",
     [](const auto&) {
         return QStringList{QStringLiteral(
             "UPDATE audit_log SET at_utc = '2030-01-01T00:00:00.000Z' WHERE id = 1")};
     },
     "audit entry 1: its content does not match its hash"},
    {"an entry deleted",
     [](const auto&) { return QStringList{QStringLiteral("DELETE FROM audit_log WHERE id = 2")}; },
     "audit entry 3: the entry before it was changed or removed"},
    {"two entries swapped",
     [](const auto&) {
         // The ids must stay unique at each step, so entry 1 is parked at 100 while entry 2 takes
         // its place. The old entry 2 then comes first, but its previous hash still names an entry
         // that no longer precedes it.
         return QStringList{QStringLiteral("UPDATE audit_log SET id = 100 WHERE id = 1"),
                            QStringLiteral("UPDATE audit_log SET id = 1 WHERE id = 2"),
                            QStringLiteral("UPDATE audit_log SET id = 2 WHERE id = 100")};
     },
     "audit entry 1: the entry before it was changed or removed"},
    {"an entry inserted between two",
     [](const std::vector<AuditEntry>& entries) {
         // Entry 3 moves to 4 to make room. The forged row links to entry 2 and borrows its time,
         // so it passes by itself. The break shows one row later, where entry 4 still carries the
         // hash of entry 2 as its predecessor.
         return QStringList{QStringLiteral("UPDATE audit_log SET id = 4 WHERE id = 3"),
                            forgedEntry(3, entries[1].time, entries[1].hash)};
     },
     "audit entry 4: the entry before it was changed or removed"},
    {"a forged entry appended with a correct link, back-dated",
     [](const std::vector<AuditEntry>& entries) {
         // Link and hash are both right here, so the order of times is what gives the entry away:
         // 2020 lies before the time of entry 3.
         return QStringList{
             forgedEntry(4, QStringLiteral("2020-01-01T00:00:00.000Z"), entries[2].hash)};
     },
     "audit entry 4: its time 2020-01-01T00:00:00.000Z is earlier than the entry before it"},
};

class ArchiveAuditChain : public ArchiveOnBackend {
protected:
    // Three entries, written as the program writes them.
    std::unique_ptr<Archive> threeEntries() {
        auto archive = openMigrated();
        EXPECT_TRUE(archive->appendAudit(audit::kLink, {{QStringLiteral("port"), "COM1"}}));
        // The import writes its own audit entry, which becomes number 2 between the two appended
        // ones.
        EXPECT_TRUE(archive->importSeries(downloadSeries(0, 9)));
        EXPECT_TRUE(archive->appendAudit(audit::kPrint, {{QStringLiteral("form"), "graph"}}));
        return archive;
    }
};

TEST_P(ArchiveAuditChain, EveryChangeToTheLogIsReportedWithTheEntry) {
    for (const AuditTampering& c : kAuditTamperings) {
        SCOPED_TRACE(c.name);
        // Each case starts from a new database, since the statements rely on ids 1 to 3 and the
        // previous case left its log damaged.
        backend = std::make_unique<ArchiveBackend>(GetParam());
        ASSERT_TRUE(backend->ready());
        auto archive = threeEntries();
        const auto entries = archive->auditEntries();
        ASSERT_TRUE(entries && entries->size() == 3U);
        // The statements are built from the log while it is still intact, because the forged rows
        // need hashes and times that exist only once the entries are written.
        const QStringList statements = c.statements(*entries);
        if (!sqlite()) {
            // The application's role is refused each change; its owner is not, and verify
            // finds what the owner did.
            QString error;
            const QString role = backend->createApplicationRole(&error);
            ASSERT_FALSE(role.isEmpty()) << error.toStdString();
            Archive app(backend->targetAs(role));
            ASSERT_TRUE(app.open()) << app.errorText().toStdString();
            for (const QString& statement : statements) {
                // These run on the application's own connection. As each one is refused, the log
                // stays as written and the same statements can be run again below with the owner's
                // rights.
                QSqlQuery query(app.database());
                EXPECT_FALSE(query.exec(statement)) << statement.toStdString();
                EXPECT_THAT(query.lastError().text().toStdString(),
                            HasSubstr("permission denied for table audit_log"));
            }
        }
        for (const QString& statement : statements)
            execByHand(*archive, statement);
        const VerifyReport report = archive->verify();
        EXPECT_FALSE(report.ok);
        EXPECT_THAT(problemTexts(report), Contains(StartsWith(c.expectedProblem)));
        // The kind is checked on each reported problem, including those that merely follow from
        // the expected one.
        for (const VerifyProblem& problem : report.problems)
            EXPECT_EQ(problem.kind, VerifyProblemKind::Changed);
    }
}

KORVALO_ON_EVERY_ARCHIVE_BACKEND(ArchiveAuditChain);

// The suite's PostgreSQL server, with a fresh database migrated by its owner.
class ServerWrittenAudit : public ::testing::Test {
protected:
    void SetUp() override {
        backend = std::make_unique<ArchiveBackend>(ArchiveDriver::Postgresql);
        // Without a usable server the tests are skipped with the backend's reason, so a machine
        // lacking PostgreSQL does not report failures.
        if (!backend->ready())
            GTEST_SKIP() << backend->why().toStdString();
    }

    void migrateAsOwner() {
        Archive owner(backend->target());
        owner.open();
        ASSERT_TRUE(owner.migrate()) << owner.errorText().toStdString();
    }

    // The columns the server stamped, of every entry, oldest first.
    struct Stamps {
        QString time;
        // Kept as QVariant so that SQL NULL stays distinct from empty text. The tests use NULL to
        // recognise client-written entries and socket connections.
        QVariant serverUser;
        QVariant clientAddress;
        QString host;
        QString user;
    };
    std::vector<Stamps> stamps() const {
        std::vector<Stamps> rows;
        backend->withConnection([&rows](QSqlDatabase& db) {
            QSqlQuery query(db);
            // Ordering by id lets the tests address rows by position: rows[0] is the oldest entry.
            EXPECT_TRUE(query.exec(QStringLiteral("SELECT at_utc, server_user, client_address, "
                                                  "host, os_user FROM audit_log ORDER BY id")));
            while (query.next())
                rows.push_back({query.value(0).toString(), query.value(1), query.value(2),
                                query.value(3).toString(), query.value(4).toString()});
        });
        return rows;
    }

    std::unique_ptr<ArchiveBackend> backend;
};

TEST_F(ServerWrittenAudit, TheApplicationsRoleCannotWriteTheLogDirectly) {
    migrateAsOwner();
    QString error;
    const QString role = backend->createApplicationRole(&error);
    ASSERT_FALSE(role.isEmpty()) << error.toStdString();
    Archive app(backend->targetAs(role));
    ASSERT_TRUE(app.open()) << app.errorText().toStdString();
    // The append succeeds for the very role that is refused below. That shows the refusals concern
    // direct access to the table and not the writing of entries as such.
    ASSERT_TRUE(app.appendAudit(audit::kLink, {{QStringLiteral("port"), "COM1"}}))
        << app.errorText().toStdString();
    // PostgreSQL grants INSERT, UPDATE, DELETE and TRUNCATE as separate privileges, so each one
    // needs its own statement.
    for (const char* statement :
         {"INSERT INTO audit_log (at_utc, host, os_user, kind, details, previous_hash, hash) "
          "VALUES ('2020-01-01T00:00:00.000Z', 'pc', 'op', 'link', '{}', '', '')",
          "UPDATE audit_log SET host = 'elsewhere'", "DELETE FROM audit_log",
          "TRUNCATE audit_log"}) {
        SCOPED_TRACE(statement);
        QSqlQuery query(app.database());
        EXPECT_FALSE(query.exec(QString::fromUtf8(statement)));
        EXPECT_THAT(query.lastError().text().toStdString(),
                    HasSubstr("permission denied for table audit_log"));
    }
    // The single row is the one appended above, so none of the four statements had an effect.
    EXPECT_EQ(stamps().size(), 1U);
    EXPECT_TRUE(app.verify().ok);
}

TEST_F(ServerWrittenAudit, EachEntryHoldsTheServersTimeRoleAndTheClientsAddress) {
    migrateAsOwner();
    QString error;
    const QString role = backend->createApplicationRole(&error);
    ASSERT_FALSE(role.isEmpty()) << error.toStdString();
    const std::optional<int> port = testPostgresPort();
    // The client address can be tested only over TCP, so the test is skipped when the server
    // offers nothing but its socket.
    if (!port)
        GTEST_SKIP() << "the suite's PostgreSQL server does not listen on 127.0.0.1";

    // A minute of margin on either side allows for a difference between the clock here and the one
    // the server stamps with.
    const QDateTime before = QDateTime::currentDateTimeUtc().addSecs(-60);
    Archive overSocket(backend->targetAs(role));
    ASSERT_TRUE(overSocket.open()) << overSocket.errorText().toStdString();
    ASSERT_TRUE(overSocket.appendAudit(audit::kLink, {{QStringLiteral("port"), "COM1"}}));
    ASSERT_TRUE(overSocket.importSeries(downloadSeries(0, 9)));

    // Role and database stay the same and only the way of connecting changes, so a different
    // client address must come from the connection.
    ArchiveTarget tcp = backend->targetAs(role);
    tcp.host = QStringLiteral("127.0.0.1");
    tcp.port = *port;
    Archive overTcp(tcp);
    ASSERT_TRUE(overTcp.open()) << overTcp.errorText().toStdString();
    // Text beyond ASCII and control characters hash the same on the server as here.
    ASSERT_TRUE(overTcp.appendAudit(
        audit::kPrint, {{QStringLiteral("form"), "graph"},
                        {QStringLiteral("file"), QStringLiteral("K\u00fchlraum \u00b0C "
                                                                "\u65e5\u672c\t\\'.pdf")}}));
    const QDateTime after = QDateTime::currentDateTimeUtc().addSecs(60);

    const std::vector<Stamps> rows = stamps();
    ASSERT_EQ(rows.size(), 3U);
    // The exact text matters as well as the moment it names, because the time enters the entry's
    // hash as a string. Three digits of milliseconds and the final Z are therefore required.
    static const QRegularExpression form(
        QStringLiteral("^\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d\\.\\d{3}Z$"));
    for (const Stamps& row : rows) {
        EXPECT_TRUE(form.match(row.time).hasMatch()) << row.time.toStdString();
        const QDateTime at = QDateTime::fromString(row.time, Qt::ISODateWithMs);
        EXPECT_TRUE(at >= before && at <= after) << row.time.toStdString();
        EXPECT_EQ(row.serverUser.toString(), role);
        EXPECT_EQ(row.host, archiveHostName());
        EXPECT_EQ(row.user, archiveUserName());
    }
    // PostgreSQL has no client address for a Unix socket connection, so the two entries written
    // that way hold NULL.
    EXPECT_TRUE(rows[0].clientAddress.isNull());
    EXPECT_TRUE(rows[1].clientAddress.isNull());
    EXPECT_EQ(rows[2].clientAddress.toString(), QStringLiteral("127.0.0.1"));
    const auto entries = overTcp.auditEntries();
    ASSERT_TRUE(entries && entries->size() == 3U);
    EXPECT_EQ(entries->back().serverUser, role);
    EXPECT_EQ(entries->back().clientAddress, QStringLiteral("127.0.0.1"));
    // The hash the server computed is the one verify recomputes.
    const VerifyReport report = overTcp.verify();
    EXPECT_TRUE(report.ok) << report.firstProblem.toStdString();
    EXPECT_EQ(report.auditEntriesChecked, 3);
}

// An archive of schema 4, whose application role was given INSERT on the log, with entries its
// clients wrote: migrate takes the role's INSERT away, gives it the function, and verify
// checks both kinds of entries.
TEST_F(ServerWrittenAudit, MigrationHandsTheLogToTheServerAndKeepsOlderEntries) {
    // Roles belong to the whole PostgreSQL server and not to one database. Taking part of the
    // database's name, twelve characters from the third on, keeps the role apart from those of
    // other test databases.
    const QString role = QStringLiteral("old_") + backend->target().database.mid(2, 12);
    backend->withConnection([](QSqlDatabase& db) {
        const std::vector<QStringList> steps = archiveMigrationSteps(ArchiveDriver::Postgresql);
        // Up to the last schema before the server wrote the log.
        const auto before = static_cast<size_t>(kServerWrittenAuditVersion - 1);
        // Step 0 builds schema 1, so running one step fewer than the version number stops just
        // before it. For version 5, before is 4 and steps 0 to 3 run.
        for (size_t step = 0; step < before; ++step) {
            for (const QString& statement : steps[step]) {
                QSqlQuery query(db);
                ASSERT_TRUE(query.exec(statement)) << statement.toStdString();
            }
        }
        QString previous;
        // The first pass writes 2026-03-01 with COM1 and no previous hash. The second writes
        // 2026-03-02 with COM2 and links to the first. The times have to rise, or verify would
        // object to their order.
        for (int i = 1; i <= 2; ++i) {
            const QString time = QStringLiteral("2026-03-0%1T08:00:00.000Z").arg(i);
            const QString details = QStringLiteral("{\"port\":\"COM%1\"}").arg(i);
            const QString hash =
                auditEntryHash(previous, time, QStringLiteral("pc"), QStringLiteral("op"),
                               QStringLiteral("link"), details);
            QSqlQuery insert(db);
            ASSERT_TRUE(insert.exec(
                QStringLiteral("INSERT INTO audit_log (at_utc, host, os_user, kind, details, "
                               "previous_hash, hash) VALUES (%1, 'pc', 'op', 'link', %2, %3, %4)")
                    .arg(quoted(time), quoted(details), quoted(previous), quoted(hash))));
            previous = hash;
        }
    });
    QString error;
    // The role gets its rights by hand, as they were under the old schema. INSERT on audit_log is
    // the one the migration has to withdraw.
    ASSERT_TRUE(backend->superuserExec(
        {QStringLiteral("CREATE ROLE %1 LOGIN").arg(role),
         QStringLiteral("GRANT USAGE ON SCHEMA public TO %1").arg(role),
         QStringLiteral("GRANT SELECT, INSERT ON recorders, series, samples, sample_conflicts, "
                        "audit_log TO %1")
             .arg(role),
         QStringLiteral("GRANT SELECT ON schema_version TO %1").arg(role),
         QStringLiteral("GRANT UPDATE (last_seen) ON recorders TO %1").arg(role)},
        &error))
        << error.toStdString();

    // The migration must come after the role and its grants exist, otherwise there would be no
    // INSERT right for it to take away.
    migrateAsOwner();
    Archive app(backend->targetAs(role));
    ASSERT_TRUE(app.open()) << app.errorText().toStdString();
    ASSERT_TRUE(app.appendAudit(audit::kLink, {{QStringLiteral("port"), "COM3"}}))
        << app.errorText().toStdString();
    // The role's own connection is used, since the append just before shows that this role can
    // still add entries by the intended way.
    QSqlQuery direct(app.database());
    EXPECT_FALSE(direct.exec(QStringLiteral("INSERT INTO audit_log (at_utc, host, os_user, kind, "
                                            "details, previous_hash, hash) VALUES ('', '', '', "
                                            "'', '', '', '')")));
    EXPECT_THAT(direct.lastError().text().toStdString(),
                HasSubstr("permission denied for table audit_log"));
    const VerifyReport report = app.verify();
    EXPECT_TRUE(report.ok) << report.firstProblem.toStdString();
    // Two entries written by the client and one by the server are checked as a single chain.
    EXPECT_EQ(report.auditEntriesChecked, 3);
    const std::vector<Stamps> rows = stamps();
    ASSERT_EQ(rows.size(), 3U);
    // The migration leaves the origin of older entries empty instead of crediting them to a server
    // user.
    EXPECT_TRUE(rows[0].serverUser.isNull());
    EXPECT_EQ(rows[2].serverUser.toString(), role);

    // A client-written entry after the server took over came in past the function.
    const auto entries = app.auditEntries();
    ASSERT_TRUE(entries);
    // The year 2999 keeps the times in order, and link and hash are correct, so those checks pass.
    // The row names no server user, and that is what must expose it after server-written entry 3.
    // A superuser inserts it because the role no longer can.
    ASSERT_TRUE(backend->superuserExec(
        {forgedEntry(4, QStringLiteral("2999-01-01T00:00:00.000Z"), entries->back().hash)}, &error))
        << error.toStdString();
    EXPECT_THAT(problemTexts(app.verify()),
                Contains(StartsWith("audit entry 4: it was not written by the archive server, "
                                    "which has written the log since entry 3")));
}

TEST_F(ServerWrittenAudit, AServerThatWentAwaySaysSo) {
    migrateAsOwner();
    Archive archive(backend->target());
    ASSERT_TRUE(archive.open()) << archive.errorText().toStdString();
    // The process id has to be asked for on the archive's own connection, since that is the one to
    // be ended. The termination itself comes from a different connection.
    QSqlQuery pid(archive.database());
    ASSERT_TRUE(pid.exec(QStringLiteral("SELECT pg_backend_pid()")) && pid.next());
    ASSERT_TRUE(backend->superuserExec(
        {QStringLiteral("SELECT pg_terminate_backend(%1)").arg(pid.value(0).toInt())}));
    // Releases the finished query's result before the archive uses this connection again.
    pid.finish();
    // The first write meets the closed connection, the second one a connection Qt closed.
    for (int attempt = 0; attempt < 2; ++attempt) {
        SCOPED_TRACE(attempt);
        EXPECT_FALSE(archive.appendAudit(audit::kLink, {}));
        // The server's reason must still be in the second message, when the connection is already
        // closed on this side. The text must also not read as though the server had refused the
        // entry.
        EXPECT_THAT(archive.errorText().toStdString(),
                    AllOf(StartsWith("the archive server closed the connection: "),
                          HasSubstr("terminating connection"), Not(HasSubstr("refused"))));
    }
    // Importing goes through other code than appending an entry, so it is checked for the same
    // message.
    EXPECT_FALSE(archive.importSeries(downloadSeries(0, 9)));
    EXPECT_THAT(archive.errorText().toStdString(),
                StartsWith("the archive server closed the connection: "));
    // A new connection writes again.
    Archive again(backend->target());
    // The server itself is still running, as just one connection was ended. Recovery takes a new
    // Archive on the same target.
    ASSERT_TRUE(again.open()) << again.errorText().toStdString();
    EXPECT_TRUE(again.appendAudit(audit::kLink, {})) << again.errorText().toStdString();
}

} // namespace
} // namespace korvalo::testing
