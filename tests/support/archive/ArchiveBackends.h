#pragma once

// The databases the archive tests run against: a SQLite file in a temporary folder, and a
// fresh database on the PostgreSQL server that the suite starts for itself (scripts/
// test-postgres.sh). A test on PostgreSQL is skipped when that server is not running.

#include "core/archive/ArchiveTarget.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <optional>

namespace korvalo::testing {

// The socket folder of the suite's PostgreSQL server, when it runs.
std::optional<QString> testPostgresSocket();
// The port it listens on at 127.0.0.1, when it does.
std::optional<int> testPostgresPort();

// The grants the README gives the application's role, for a role and a database.
QStringList applicationRoleGrants(const QString& role, const QString& database);

// One empty archive database for one test; the PostgreSQL database is dropped at the end.
class ArchiveBackend {
public:
    explicit ArchiveBackend(ArchiveDriver driver);
    ~ArchiveBackend();
    ArchiveBackend(const ArchiveBackend&) = delete;
    ArchiveBackend& operator=(const ArchiveBackend&) = delete;

    // Empty when the database could not be made (why() says why).
    bool ready() const { return m_ready; }
    QString why() const { return m_why; }
    const ArchiveTarget& target() const { return m_target; }
    // The same database seen as another role (PostgreSQL only).
    ArchiveTarget targetAs(const QString& user) const;
    // A folder that lives as long as the backend.
    QString folder() const { return m_folder.path(); }
    // Runs body with a connection of its own to the database, beside the archive's code (as
    // the server's superuser on PostgreSQL).
    void withConnection(const std::function<void(QSqlDatabase&)>& body) const;
    // Runs statements as the server's superuser in the test's database (PostgreSQL only).
    bool superuserExec(const QStringList& statements, QString* error = nullptr) const;
    // A login role of this test with the README's grants (PostgreSQL only): its name, or
    // empty with error set.
    QString createApplicationRole(QString* error = nullptr) const;

private:
    ArchiveTarget m_target;
    QTemporaryDir m_folder;
    bool m_ready = false;
    QString m_why;
};

const char* backendName(ArchiveDriver driver);

} // namespace korvalo::testing
