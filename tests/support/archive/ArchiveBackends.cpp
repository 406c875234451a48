#include "support/archive/ArchiveBackends.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

namespace korvalo::testing {

namespace {

const QString kSuperuser = QStringLiteral("postgres");

// Runs statements on one database of the test server through a connection of its own.
bool runOnServer(const QString& socket, const QString& database, const QStringList& statements,
                 QString* error) {
    // Connection names are shared by the whole process, and reusing one would replace the earlier
    // connection. Only uniqueness matters, so relaxed ordering is enough.
    static QAtomicInt counter;
    const QString name = QStringLiteral("test-admin-%1").arg(counter.fetchAndAddRelaxed(1));
    bool ok = true;
    {
        // The inner scope ends the handle and its queries before removeDatabase(), which warns and
        // leaves them unusable if any still exist.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
        db.setHostName(socket);
        db.setDatabaseName(database);
        db.setUserName(kSuperuser);
        if (!db.open()) {
            ok = false;
            if (error)
                *error = db.lastError().text();
        }
        // Stops at the first failure, so later statements may rely on the earlier ones.
        for (const QString& statement : statements) {
            if (!ok)
                break;
            QSqlQuery query(db);
            if (!query.exec(statement)) {
                ok = false;
                if (error)
                    *error = statement + QStringLiteral(": ") + query.lastError().text();
            }
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return ok;
}

} // namespace

// The first line of the state file names the socket. A missing file, an empty line or a socket
// that no longer exists all count as no server.
std::optional<QString> testPostgresSocket() {
    QFile state(QStringLiteral(KORVALO_TEST_POSTGRES_STATE));
    if (!state.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QString socket = QString::fromUtf8(state.readLine()).trimmed();
    if (socket.isEmpty() || !QFile::exists(socket))
        return std::nullopt;
    return socket;
}

std::optional<int> testPostgresPort() {
    if (!testPostgresSocket())
        return std::nullopt;
    QFile state(QStringLiteral(KORVALO_TEST_POSTGRES_STATE));
    if (!state.open(QIODevice::ReadOnly))
        return std::nullopt;
    state.readLine();
    bool ok = false;
    const int port = QString::fromUtf8(state.readLine()).trimmed().toInt(&ok);
    return ok && port > 0 ? std::optional<int>(port) : std::nullopt;
}

QStringList applicationRoleGrants(const QString& role, const QString& database) {
    return {
        QStringLiteral("GRANT CONNECT ON DATABASE %1 TO %2").arg(database, role),
        QStringLiteral("GRANT USAGE ON SCHEMA public TO %1").arg(role),
        QStringLiteral("GRANT SELECT, INSERT ON recorders, series, samples, sample_conflicts "
                       "TO %1")
            .arg(role),
        QStringLiteral("GRANT SELECT ON audit_log, schema_version TO %1").arg(role),
        QStringLiteral("GRANT UPDATE (last_seen) ON recorders TO %1").arg(role),
        QStringLiteral("GRANT SELECT, INSERT, UPDATE ON latest_values TO %1").arg(role),
        QStringLiteral("GRANT EXECUTE ON FUNCTION append_audit_entry(TEXT, TEXT, TEXT, TEXT) TO %1")
            .arg(role),
        QStringLiteral("GRANT SELECT, INSERT ON alarms, notifications TO %1").arg(role),
        QStringLiteral("GRANT UPDATE (acknowledged_at, acknowledged_by, note, cleared_at) ON "
                       "alarms TO %1")
            .arg(role),
        QStringLiteral("GRANT USAGE ON SEQUENCE alarms_id_seq, notifications_id_seq TO %1")
            .arg(role),
    };
}

const char* backendName(ArchiveDriver driver) {
    return driver == ArchiveDriver::Sqlite ? "sqlite" : "postgresql";
}

ArchiveBackend::ArchiveBackend(ArchiveDriver driver) {
    m_target.driver = driver;
    if (driver == ArchiveDriver::Sqlite) {
        m_target.path = m_folder.filePath(QStringLiteral("archive.sqlite"));
        m_ready = m_folder.isValid();
        return;
    }
    const std::optional<QString> socket = testPostgresSocket();
    if (!socket) {
        m_why = QStringLiteral("the suite's PostgreSQL server is not running");
        return;
    }
    m_target.host = *socket;
    m_target.user = kSuperuser;
    // A letter first, then 20 lower-case hexadecimal digits: valid as an unquoted name and well
    // below PostgreSQL's limit of 63 bytes.
    m_target.database = QStringLiteral("t_") + QUuid::createUuid().toString(QUuid::Id128).left(20);
    // Connects to the postgres database because the new one does not exist yet. template0 allows
    // an encoding other than the server's default.
    m_ready = runOnServer(*socket, QStringLiteral("postgres"),
                          {QStringLiteral("CREATE DATABASE %1 TEMPLATE template0 ENCODING 'UTF8'")
                               .arg(m_target.database)},
                          &m_why);
}

ArchiveBackend::~ArchiveBackend() {
    // Drops only what was really created. FORCE ends connections a test left open, which would
    // otherwise block the drop.
    if (m_target.driver == ArchiveDriver::Postgresql && m_ready) {
        runOnServer(
            m_target.host, QStringLiteral("postgres"),
            {QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(m_target.database)},
            nullptr);
    }
}

ArchiveTarget ArchiveBackend::targetAs(const QString& user) const {
    ArchiveTarget target = m_target;
    target.user = user;
    return target;
}

// The body runs only if the connection opens. It must not keep the database or a query after it
// returns, because the connection is removed then.
void ArchiveBackend::withConnection(const std::function<void(QSqlDatabase&)>& body) const {
    static QAtomicInt counter;
    const QString name = QStringLiteral("test-raw-%1").arg(counter.fetchAndAddRelaxed(1));
    {
        const bool sqlite = m_target.driver == ArchiveDriver::Sqlite;
        QSqlDatabase db = QSqlDatabase::addDatabase(
            sqlite ? QStringLiteral("QSQLITE") : QStringLiteral("QPSQL"), name);
        db.setDatabaseName(sqlite ? m_target.path : m_target.database);
        db.setHostName(m_target.host);
        db.setUserName(m_target.user);
        if (db.open())
            body(db);
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
}

QString ArchiveBackend::createApplicationRole(QString* error) const {
    // The role goes with the suite's server, which lives in a temporary folder.
    const QString role = QStringLiteral("app_") + m_target.database.mid(2, 12);
    const QStringList statements = QStringList{QStringLiteral("CREATE ROLE %1 LOGIN").arg(role)} +
                                   applicationRoleGrants(role, m_target.database);
    return superuserExec(statements, error) ? role : QString();
}

bool ArchiveBackend::superuserExec(const QStringList& statements, QString* error) const {
    return runOnServer(m_target.host, m_target.database, statements, error);
}

} // namespace korvalo::testing
