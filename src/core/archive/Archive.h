#pragma once

// One connection to the archive (SQLite or PostgreSQL through Qt SQL) and everything that reads
// or writes it. An Archive belongs to the thread that made it: Qt SQL connections cannot be
// shared between threads.

#include "core/archive/ArchiveAlarms.h"
#include "core/archive/ArchiveAnchors.h"
#include "core/archive/ArchiveSeries.h"
#include "core/archive/ArchiveTarget.h"
#include "core/archive/AuditChain.h"

#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>
#include <vector>

namespace korvalo {

struct StoredSeriesRow;

enum class ArchiveState {
    Closed,
    Ready,
    NeedsMigration, // an older schema that only `archive migrate` may bring up to date
    TooNew,         // a schema written by a newer program
    Failed,         // cannot connect, or the schema cannot be read
};

struct ImportReport {
    qint64 seriesId = 0;
    qint64 recorderId = 0;
    int samples = 0;       // in the series
    int stored = 0;        // new in the archive
    int duplicates = 0;    // already stored with the same value
    int conflicts = 0;     // already stored with another value: kept in sample_conflicts
    bool repeated = false; // the archive held these records already, as series seriesId
};

struct RecorderRow {
    qint64 id = 0;
    QString typeName;
    QString title;
    QString description;
    QString firstSeen; // UTC
    QString lastSeen;
    QString lastDownload; // UTC time of import of its newest download, empty when none
};

struct SeriesRow {
    qint64 id = 0; // the first series of an online recording stands for all its polls
    QString source;
    QString sourceName;
    QString importedAt; // UTC
    QString host;
    QString user;
    int sampleCount = 0; // records (samples x channels)
    QString firstTime;   // the samples' clock
    QString lastTime;
    std::vector<ArchiveChannel> channels;
    QString device; // a download's device path, empty for other sources
};

// A recorder's newest poll, kept for display outside the chain (latest_values), one row per
// channel, overwritten by the next.
struct LatestPoll {
    QString recorderType;
    QString title;
    QString time;
    std::vector<std::pair<int, float>> values; // (channel number, value)
};

struct LatestValueRow {
    int channel = 0;
    QString time;
    float value = 0.0F;
};

struct ArchiveRange {
    DataFileContent content;
    int incompleteTimes = 0; // times left out because a channel had no value
};

// One series read back as a dataset, with its recorder's description.
struct ArchivedSeries {
    qint64 id = 0;
    DataFileContent content;
    QString description;
    QString recordsSha256;
};

struct ConflictRow {
    qint64 seriesId = 0;
    int channel = 0;
    QString time;
    float value = 0.0F;
    float storedValue = 0.0F;
};

// A damaged database (a file the engine's own check rejects, a table that cannot be read)
// is told apart from one whose content was changed.
enum class VerifyProblemKind { Changed, Damaged };

struct VerifyProblem {
    VerifyProblemKind kind = VerifyProblemKind::Changed;
    QString text; // what and where, for the operator
};

struct VerifyReport {
    bool ok = true;
    QString firstProblem;                // the text of the first problem, empty when ok
    std::vector<VerifyProblem> problems; // every problem, in the order found
    int olderFormEntries = 0; // import entries of an older form, checked as far as they go
    int seriesChecked = 0;
    qint64 samplesChecked = 0;
    int auditEntriesChecked = 0;
    int anchorsChecked = 0;
    std::vector<ConflictRow> conflicts;
};

// How a command uses the archive. A SQLite file opened to read is never written: no journal
// switch, no migration, so that a copy on read-only media can be checked.
enum class ArchiveAccess { ReadWrite, ReadOnly };

class Archive {
public:
    explicit Archive(ArchiveTarget target);
    ~Archive();
    Archive(const Archive&) = delete;
    Archive& operator=(const Archive&) = delete;

    // Connects. A SQLite file is created or migrated here, in one transaction; a PostgreSQL
    // database only reports what it holds (state() says whether it needs migration). The first
    // writing open of a SQLite file in the process checks the file; a damaged one is refused.
    // A connection opened to read becomes a writing one at its first write.
    bool open(ArchiveAccess access = ArchiveAccess::ReadWrite);
    // The engine found the database itself damaged (verify() then lists what it found).
    bool damaged() const { return !m_damage.empty(); }
    // Brings the schema up to date (PostgreSQL: run by the database's owner).
    bool migrate();
    ArchiveState state() const { return m_state; }
    int schemaVersion() const { return m_schemaVersion; }
    // The last failure, for the operator.
    QString errorText() const { return m_error; }
    const ArchiveTarget& target() const { return m_target; }

    // Stores a series, its new samples and, unless it is an online poll, an "import" audit
    // entry, in one transaction. Empty on failure (nothing is written then).
    std::optional<ImportReport> importSeries(const ArchiveSeries& series);
    // Appends one audit entry to the chain.
    bool appendAudit(const QString& kind, const QJsonObject& details);
    // Overwrites the recorder's newest values; a recorder the archive does not know yet gets
    // none (its first series brings it in). False on failure.
    bool storeLatestPoll(const LatestPoll& poll);
    // The newest value of each channel of a recorder, by channel.
    std::optional<std::vector<LatestValueRow>> latestValues(qint64 recorderId);

    // The monitor's alarms (ArchiveAlarms.cpp): each change writes its row and an "alarm" audit
    // entry in one transaction.
    std::optional<qint64> raiseAlarm(const AlarmRow& row);
    AlarmAcknowledgement acknowledgeAlarm(qint64 id, const QString& login, const QString& note,
                                          const QDateTime& at);
    bool clearAlarm(qint64 id, const QDateTime& at);
    // Newest first; openOnly: those not cleared.
    std::optional<std::vector<AlarmRow>> alarms(bool openOnly);
    // One delivery attempt; a failed one is audited too.
    bool recordNotification(const NotificationRow& row);

    std::vector<RecorderRow> recorders();
    std::vector<SeriesRow> series(qint64 recorderId);
    // Distinct sample times of a recorder in [from, to] (time texts; empty means open-ended).
    std::optional<qint64> countTimes(qint64 recorderId, const QString& from, const QString& to);
    // The samples of a recorder in [from, to] as a dataset, with the newest series' channels.
    std::optional<ArchiveRange> loadRange(qint64 recorderId, const QString& from,
                                          const QString& to);
    // One series as a dataset with its channels: the times of its records, each value as the
    // archive keeps it now (incompleteTimes: times that lost a channel's value). Empty when
    // it is not there (errorText() says so) or cannot be read.
    std::optional<ArchiveRange> loadSeriesSamples(qint64 seriesId);
    // Whether the archive holds the series; empty when it cannot be read.
    std::optional<bool> holdsSeries(qint64 seriesId);
    // Audit entries from sinceUtc on (all when empty), oldest first.
    std::optional<std::vector<AuditEntry>> auditEntries(const QString& sinceUtc = {});
    // Recomputes every series' digest, checks every sample against the records and walks
    // the audit chain.
    VerifyReport verify();
    // Walks the audit chain link by link from its first entry up to entry lastEntryId.
    void verifyAuditChainUpTo(VerifyReport& report, qint64 lastEntryId);
    // The newest audit entry as an anchor; empty (errorText() says why) when the log is empty
    // or cannot be read.
    std::optional<ArchiveAnchor> headAnchor();
    // Adds a problem for each anchor whose entry is gone or differs from it.
    void verifyAnchors(VerifyReport& report, const std::vector<ArchiveAnchor>& anchors);
    // Whether a series with these records (their SHA-256) is stored; empty when it cannot be
    // read.
    std::optional<bool> holdsRecords(const QString& recordsSha256);
    // The ids of the series with these records, oldest first; empty when it cannot be read.
    std::optional<std::vector<qint64>> seriesWithRecords(const QString& recordsSha256);
    // A series' records as a dataset with the series' channels; empty when it is not stored or
    // its records do not read.
    std::optional<ArchivedSeries> loadSeries(qint64 seriesId);

    // The connection itself, for tests that change the database by hand.
    QSqlDatabase database() const;

private:
    bool fail(const QString& what, const class QSqlQuery& query);
    bool fail(const QString& what);
    bool exec(const QString& statement);
    bool useWriteAheadLog();
    bool openSqlite(ArchiveAccess access);
    bool connectSqlite(bool immutable);
    bool checkFileOnce();
    bool reopenForWriting();
    bool serverWritesAudit() const;
    void verifyDamage(VerifyReport& report);
    // Starts a transaction that writes `what` ("import", ...), named so in the log with its time.
    bool beginTransaction(const char* what, const QStringList& statements);
    bool beginWrite(const char* what);
    bool commit();
    void rollback();
    void logImport(const ArchiveSeries& series, const ImportReport& report) const;
    std::optional<int> readSchemaVersion();
    bool runMigrations();
    bool ensureWritable();
    bool appendAuditInTransaction(const QString& kind, const QJsonObject& details);
    std::optional<qint64> upsertRecorder(const ArchiveSeries& series, const QString& now);
    bool insertSamples(const QByteArray& storedRecords, const std::vector<bool>& fresh,
                       qint64 recorderId, qint64 seriesId);
    bool appendMigratedEntry();
    bool insertConflicts(const std::vector<ConflictRow>& rows, qint64 recorderId);
    void verifySeries(VerifyReport& report);
    void verifySamples(VerifyReport& report, const std::vector<StoredSeriesRow>& rows);
    // Up to lastEntryId when it is given, else the whole chain.
    void verifyAuditChain(VerifyReport& report, std::optional<qint64> lastEntryId = {});
    void verifyAlarms(VerifyReport& report);
    std::optional<AlarmRow> alarmRow(qint64 id);
    bool writeAlarmChange(const char* what, const QString& change, qint64 id);
    void problem(VerifyReport& report, const QString& text,
                 VerifyProblemKind kind = VerifyProblemKind::Changed);

    ArchiveTarget m_target;
    QString m_connectionName;
    ArchiveState m_state = ArchiveState::Closed;
    int m_schemaVersion = 0;
    QString m_error;
    bool m_readOnly = false;
    QStringList m_damage; // what the engine's check found, when the file was refused
    QString m_lostReason; // why the PostgreSQL server dropped the connection

    const char* m_writing = "write"; // what the open transaction writes, for the log
    QElapsedTimer m_writeTimer;      // since the open transaction asked for its lock
};

} // namespace korvalo
