// Connecting, the schema version and its migrations, and the transactions every write uses.
#include "core/archive/Archive.h"

#include "core/archive/ArchiveDamage.h"
#include "core/archive/ArchiveLocations.h"
#include "core/archive/ArchiveLogging.h"
#include "core/archive/ArchiveSchema.h"

#include <QAtomicInt>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <QUrl>

#include <mutex>

namespace korvalo {

namespace {

// A writer waits this long for another program's write to end before it reports failure. A
// machine under heavy load may hold a long import's lock for seconds.
constexpr int kBusyTimeoutMs = 30000;
// SQLite's "database is locked" (SQLITE_BUSY) as Qt reports it.
const QString kSqliteBusy = QStringLiteral("5");
constexpr int kConnectTimeoutSeconds = 5;
constexpr unsigned long kBusyRetryMs = 5;

// SQLite's file header: bytes 18 and 19 are 2 in WAL mode.
bool isWriteAheadLogFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    constexpr qint64 kVersionsOffset = 18;
    constexpr char kWal = 2;
    const QByteArray header = file.read(kVersionsOffset + 2);
    return header.size() == kVersionsOffset + 2 && header[kVersionsOffset] == kWal &&
           header[kVersionsOffset + 1] == kWal;
}

// Qt keeps connections in a table shared by the whole process, so each Archive needs its own name;
// the atomic counter keeps names distinct even when archives are made on several threads.
QString nextConnectionName() {
    static QAtomicInt counter;
    return QStringLiteral("korvalo-archive-%1").arg(counter.fetchAndAddRelaxed(1));
}

} // namespace

Archive::Archive(ArchiveTarget target)
    : m_target(std::move(target)), m_connectionName(nextConnectionName()) {}

// The inner scope destroys the local QSqlDatabase handle before removeDatabase runs; Qt warns that
// the connection is still in use when a handle remains.
Archive::~Archive() {
    {
        QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
        if (db.isValid())
            db.close();
    }
    if (QSqlDatabase::contains(m_connectionName))
        QSqlDatabase::removeDatabase(m_connectionName);
}

// Passing false returns the connection without trying to open it, so a failed or closed connection
// is not silently reopened.
QSqlDatabase Archive::database() const {
    return QSqlDatabase::database(m_connectionName, false);
}

bool Archive::fail(const QString& what, const QSqlQuery& query) {
    const QString reason = query.lastError().text();
    // Qt closes a PostgreSQL connection that the server dropped; every later statement then
    // fails without a reason. Either way the operator learns that the server went away.
    if (m_target.driver == ArchiveDriver::Postgresql && !database().isOpen()) {
        if (!reason.trimmed().isEmpty())
            m_lostReason = reason.section(QLatin1Char('\n'), 0, 0).simplified();
        m_state = ArchiveState::Failed;
        m_error =
            QStringLiteral("the archive server closed the connection: %1")
                .arg(m_lostReason.isEmpty() ? QStringLiteral("no reason was given") : m_lostReason);
        return false;
    }
    // The engine's own word that the file is damaged outweighs what was being done.
    if (m_target.driver == ArchiveDriver::Sqlite && isDamageError(query.lastError())) {
        const QSqlError error = query.lastError();
        m_damage << m_target.describe() + QStringLiteral(": ") +
                        (error.databaseText().isEmpty() ? reason : error.databaseText());
        m_error = QStringLiteral("damaged: ") + m_damage.first();
        return false;
    }
    m_error = QStringLiteral("%1: %2").arg(what, reason);
    return false;
}

bool Archive::fail(const QString& what) {
    m_error = what;
    return false;
}

bool Archive::exec(const QString& statement) {
    QSqlQuery query(database());
    if (!query.exec(statement))
        return fail(QStringLiteral("the archive refused \"%1\"").arg(statement.left(60)), query);
    return true;
}

bool Archive::open(ArchiveAccess access) {
    m_state = ArchiveState::Failed;
    m_readOnly = false;
    m_damage.clear();
    const bool sqlite = m_target.driver == ArchiveDriver::Sqlite;
    QSqlDatabase db = QSqlDatabase::addDatabase(
        sqlite ? QStringLiteral("QSQLITE") : QStringLiteral("QPSQL"), m_connectionName);
    if (!db.isValid())
        return fail(QStringLiteral("the Qt SQL driver for %1 is not installed (%2)")
                        .arg(sqlite ? QStringLiteral("SQLite") : QStringLiteral("PostgreSQL"),
                             sqlite ? QStringLiteral("libqt6sql6-sqlite")
                                    : QStringLiteral("libqt6sql6-psql")));
    if (sqlite) {
        if (!openSqlite(access))
            return false;
    } else {
        db.setHostName(m_target.host);
        if (m_target.port > 0)
            db.setPort(m_target.port);
        db.setDatabaseName(m_target.database);
        db.setUserName(m_target.user);
        db.setConnectOptions(QStringLiteral("connect_timeout=%1").arg(kConnectTimeoutSeconds));
        if (!db.open())
            return fail(QStringLiteral("%1 cannot be opened: %2")
                            .arg(m_target.describe(), db.lastError().text()));
    }

    const std::optional<int> version = readSchemaVersion();
    if (!version)
        return false;
    m_schemaVersion = *version;
    if (m_schemaVersion > kArchiveSchemaVersion) {
        m_state = ArchiveState::TooNew;
        return fail(QStringLiteral("%1 has schema version %2; this program knows %3 at most")
                        .arg(m_target.describe())
                        .arg(m_schemaVersion)
                        .arg(kArchiveSchemaVersion));
    }
    if (m_schemaVersion < kArchiveSchemaVersion) {
        if (!sqlite) {
            m_state = ArchiveState::NeedsMigration;
            return fail(QStringLiteral("%1 needs migration (schema version %2, this program "
                                       "writes %3): its owner runs korvalo-cli archive migrate")
                            .arg(m_target.describe())
                            .arg(m_schemaVersion)
                            .arg(kArchiveSchemaVersion));
        }
        if (m_readOnly) {
            // Reading never writes, and the older tables are not read.
            m_state = ArchiveState::NeedsMigration;
            return fail(QStringLiteral("%1 needs migration (schema version %2, this program "
                                       "writes %3): korvalo-cli archive migrate --archive %1 "
                                       "brings it up to date")
                            .arg(m_target.describe())
                            .arg(m_schemaVersion)
                            .arg(kArchiveSchemaVersion));
        }
        if (!runMigrations())
            return false;
    }
    m_state = ArchiveState::Ready;
    return true;
}

bool Archive::openSqlite(ArchiveAccess access) {
    const QFileInfo file(m_target.path);
    const QString folder = file.absolutePath();
    // The user's own archive in the data folder is made on first use; any other path is the
    // operator's choice, and a folder that is not there is more likely a typing error.
    const bool isDefault =
        QDir::cleanPath(file.absoluteFilePath()) == QDir::cleanPath(defaultArchivePath());
    if (!QFileInfo(folder).isDir()) {
        if (!isDefault)
            return fail(QStringLiteral("the folder %1 does not exist").arg(folder));
        if (!QDir().mkpath(folder))
            return fail(QStringLiteral("%1 cannot be created").arg(folder));
    }
    m_readOnly = access == ArchiveAccess::ReadOnly;
    if (m_readOnly && !file.exists()) {
        if (!isDefault)
            return fail(QStringLiteral("%1 does not exist").arg(m_target.path));
        // Nothing was archived yet: the empty archive is made, as a writer would.
        m_readOnly = false;
    }
    if (!m_readOnly)
        return connectSqlite(false) && checkFileOnce() && useWriteAheadLog();
    if (connectSqlite(false))
        return true;
    if (damaged() || !isWriteAheadLogFile(m_target.path))
        return false;
    // A WAL file on read-only media: its shared-memory file cannot be made beside it, so the
    // file is read as it is, trusting that nothing writes it meanwhile.
    return connectSqlite(true);
}

bool Archive::connectSqlite(bool immutable) {
    QSqlDatabase db = database();
    db.close();
    QString options = QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(kBusyTimeoutMs);
    if (m_readOnly)
        options += QStringLiteral(";QSQLITE_OPEN_READONLY");
    if (immutable) {
        options += QStringLiteral(";QSQLITE_OPEN_URI");
        db.setDatabaseName(QUrl::fromLocalFile(m_target.path).toString(QUrl::FullyEncoded) +
                           QStringLiteral("?immutable=1"));
    } else {
        db.setDatabaseName(m_target.path);
    }
    db.setConnectOptions(options);
    if (!db.open())
        return fail(QStringLiteral("%1 cannot be opened: %2")
                        .arg(m_target.describe(), db.lastError().text()));
    // SQLite reads the file only at the first statement.
    QSqlQuery first(db);
    if (first.exec(QStringLiteral("SELECT COUNT(*) FROM sqlite_master")))
        return true;
    return fail(QStringLiteral("%1 cannot be read").arg(m_target.describe()), first);
}

bool Archive::checkFileOnce() {
    // Once per process and file: the check reads the whole file, which a writer must not do
    // at every write.
    static std::mutex lock;
    static QHash<QString, QStringList> checked;
    const QString key = QFileInfo(m_target.path).absoluteFilePath();
    std::optional<QStringList> known;
    {
        const std::lock_guard<std::mutex> guard(lock);
        if (const auto found = checked.constFind(key); found != checked.constEnd())
            known = *found;
    }
    if (!known) {
        known = archiveDamage(database(), ArchiveDriver::Sqlite);
        const std::lock_guard<std::mutex> guard(lock);
        checked.insert(key, *known);
    }
    if (known->isEmpty())
        return true;
    for (const QString& text : *known)
        m_damage << m_target.describe() + QStringLiteral(": ") + text;
    m_error = QStringLiteral("damaged: ") + m_damage.first();
    if (m_damage.size() == 2)
        m_error += QStringLiteral(" (and 1 more problem)");
    else if (m_damage.size() > 2)
        m_error += QStringLiteral(" (and %1 more problems)").arg(m_damage.size() - 1);
    database().close();
    return false;
}

bool Archive::reopenForWriting() {
    m_readOnly = false;
    if (connectSqlite(false) && checkFileOnce() && useWriteAheadLog())
        return true;
    m_state = ArchiveState::Failed;
    return false;
}

bool Archive::serverWritesAudit() const {
    return m_target.driver == ArchiveDriver::Postgresql &&
           m_schemaVersion >= kServerWrittenAuditVersion;
}

bool Archive::useWriteAheadLog() {
    // WAL lets a second program read the file while this one writes. Two programs that open a
    // new file at once both switch it; SQLite refuses the one that finds the other switching
    // at once, without waiting (waiting could deadlock), so it asks again until the other is
    // done, when the file is in WAL already and the switch changes nothing.
    QDeadlineTimer deadline(kBusyTimeoutMs);
    for (;;) {
        QSqlQuery query(database());
        if (query.exec(QStringLiteral("PRAGMA journal_mode=WAL")))
            break;
        // Only a busy answer is retried, and only until the deadline; any other error is reported
        // at once.
        if (query.lastError().nativeErrorCode() != kSqliteBusy || deadline.hasExpired())
            return fail(QStringLiteral("the archive refused \"PRAGMA journal_mode=WAL\""), query);
        query.finish();
        QThread::msleep(kBusyRetryMs);
    }
    // In WAL a commit that is not synced to disk can be lost in a power cut but never
    // corrupts the file; it spares a disk flush per import.
    return exec(QStringLiteral("PRAGMA synchronous=NORMAL"));
}

// Gives 0 for a database without archive tables, which makes runMigrations start from the first
// step. Empty means the version could not be established, with the reason left in m_error.
std::optional<int> Archive::readSchemaVersion() {
    QSqlDatabase db = database();
    const QStringList tables = db.tables();
    if (!tables.contains(QStringLiteral("schema_version"))) {
        // Treating this case as version 0 would run the creating steps over tables that already
        // hold data.
        if (!tables.isEmpty() && tables.contains(QStringLiteral("samples"))) {
            fail(QStringLiteral("%1 holds archive tables without a schema version")
                     .arg(m_target.describe()));
            return std::nullopt;
        }
        return 0;
    }
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("SELECT version FROM schema_version")) || !query.next()) {
        fail(QStringLiteral("the schema version of %1 cannot be read").arg(m_target.describe()),
             query);
        return std::nullopt;
    }
    return query.value(0).toInt();
}

bool Archive::runMigrations() {
    if (!beginWrite("migration"))
        return false;
    // Another program may have migrated while this one waited for the lock.
    const std::optional<int> current = readSchemaVersion();
    if (!current) {
        rollback();
        return false;
    }
    const std::vector<QStringList> steps = archiveMigrationSteps(m_target.driver);
    for (int version = *current; version < kArchiveSchemaVersion; ++version) {
        for (const QString& statement : steps[static_cast<size_t>(version)]) {
            if (!exec(statement)) {
                rollback();
                return false;
            }
        }
    }
    // The rows stored before import entries held them go into the chain once.
    if (*current < kFirstSchemaWithWholeEntries && !appendMigratedEntry()) {
        rollback();
        return false;
    }
    if (!commit())
        return false;
    m_schemaVersion = kArchiveSchemaVersion;
    return true;
}

// Needs an earlier open() that connected and read the version. On an archive that is already up to
// date it succeeds without writing.
bool Archive::migrate() {
    if (m_state == ArchiveState::Closed || m_state == ArchiveState::Failed)
        return fail(QStringLiteral("the archive is not open"));
    // m_error still holds the explanation that open() stored, so it is not replaced.
    if (m_state == ArchiveState::TooNew)
        return false;
    if (m_schemaVersion < kArchiveSchemaVersion && !runMigrations())
        return false;
    m_state = ArchiveState::Ready;
    return true;
}

// Lets a write go ahead only in the Ready state. After a failed open the original reason is kept
// in m_error, as it tells the operator more than a general text would.
bool Archive::ensureWritable() {
    if (m_state == ArchiveState::Ready)
        return true;
    if (m_state == ArchiveState::NeedsMigration)
        return fail(QStringLiteral("%1 needs migration").arg(m_target.describe()));
    if (m_error.isEmpty() || m_state == ArchiveState::Closed)
        return fail(QStringLiteral("the archive is not open"));
    return false;
}

bool Archive::beginTransaction(const char* what, const QStringList& statements) {
    m_writing = what;
    m_writeTimer.start();
    for (const QString& statement : statements) {
        if (!exec(statement)) {
            if (statement != statements.first())
                rollback();
            return false;
        }
    }
    qCDebug(archiveLog, "begin %s: locked after %lld ms", what,
            static_cast<long long>(m_writeTimer.elapsed()));
    return true;
}

bool Archive::beginWrite(const char* what) {
    if (m_readOnly && !reopenForWriting())
        return false;
    return beginTransaction(what, archiveWriteLockStatements(m_target.driver));
}

bool Archive::commit() {
    QSqlQuery query(database());
    if (!query.exec(QStringLiteral("COMMIT"))) {
        fail(QStringLiteral("the archive refused the write"), query);
        qCDebug(archiveLog, "commit %s refused after %lld ms: %s", m_writing,
                static_cast<long long>(m_writeTimer.elapsed()), qUtf8Printable(m_error));
        rollback();
        return false;
    }
    qCDebug(archiveLog, "commit %s after %lld ms", m_writing,
            static_cast<long long>(m_writeTimer.elapsed()));
    return true;
}

void Archive::rollback() {
    QSqlQuery query(database());
    query.exec(QStringLiteral("ROLLBACK"));
    qCDebug(archiveLog, "rollback %s after %lld ms", m_writing,
            static_cast<long long>(m_writeTimer.elapsed()));
}

void Archive::logImport(const ArchiveSeries& series, const ImportReport& report) const {
    qCDebug(archiveLog,
            "import of %s \"%s\": series %lld of recorder %lld, %d records, %d stored, "
            "%d duplicates, %d conflicts",
            qUtf8Printable(series.source), qUtf8Printable(series.sourceName),
            static_cast<long long>(report.seriesId), static_cast<long long>(report.recorderId),
            report.samples, report.stored, report.duplicates, report.conflicts);
}

} // namespace korvalo
