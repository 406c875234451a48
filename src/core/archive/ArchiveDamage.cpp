#include "core/archive/ArchiveDamage.h"

#include "core/archive/Archive.h"

#include <QSqlDriver>
#include <QSqlQuery>

namespace korvalo {

namespace {

// quick_check stops after this many problems: enough to tell a damaged file, short to read.
constexpr int kMostProblems = 10;
constexpr int kSqliteCorrupt = 11;
constexpr int kSqliteNotADatabase = 26;
constexpr int kPrimaryCodeMask = 0xFF;

// The engine's own words, without Qt's note of which call failed.
QString reasonOf(const QSqlError& error) {
    return error.databaseText().isEmpty() ? error.text() : error.databaseText();
}

QStringList sqliteDamage(const QSqlDatabase& db) {
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.exec(QStringLiteral("PRAGMA quick_check(%1)").arg(kMostProblems)))
        return {QStringLiteral("the file cannot be read: ") + reasonOf(query.lastError())};
    QStringList problems;
    while (query.next()) {
        // A row may hold several problems, one a line, after a line naming the database.
        for (const QString& line : query.value(0).toString().split(QLatin1Char('\n'))) {
            const QString problem = line.simplified();
            if (!problem.isEmpty() && problem != QLatin1String("ok") &&
                !problem.startsWith(QLatin1String("***")))
                problems << problem;
        }
    }
    if (query.lastError().isValid())
        problems << QStringLiteral("the file cannot be read: ") + reasonOf(query.lastError());
    return problems;
}

QStringList postgresqlDamage(const QSqlDatabase& db) {
    QStringList tables;
    {
        QSqlQuery list(db);
        // A table the role may not read is no sign of damage.
        if (!list.exec(QStringLiteral("SELECT tablename FROM pg_tables WHERE schemaname = "
                                      "current_schema() AND has_table_privilege(format('%I.%I', "
                                      "schemaname, tablename), 'SELECT') ORDER BY tablename")))
            return {QStringLiteral("the list of tables cannot be read: ") +
                    list.lastError().text()};
        while (list.next())
            tables << list.value(0).toString();
    }
    QStringList problems;
    for (const QString& table : tables) {
        // Every column of every row is taken apart on the server; nothing is sent back.
        QSqlQuery read(db);
        const QString name = db.driver()->escapeIdentifier(table, QSqlDriver::TableName);
        if (!read.exec(QStringLiteral("SELECT sum(length(t::text)) FROM %1 t").arg(name)))
            problems << QStringLiteral("the table %1 cannot be read: %2")
                            .arg(table, reasonOf(read.lastError()));
    }
    return problems;
}

} // namespace

QStringList archiveDamage(const QSqlDatabase& db, ArchiveDriver driver) {
    return driver == ArchiveDriver::Sqlite ? sqliteDamage(db) : postgresqlDamage(db);
}

bool isDamageError(const QSqlError& error) {
    // PostgreSQL's data_corrupted and index_corrupted.
    if (error.nativeErrorCode().startsWith(QLatin1String("XX00")))
        return true;
    bool ok = false;
    const int code = error.nativeErrorCode().toInt(&ok) & kPrimaryCodeMask;
    return ok && (code == kSqliteCorrupt || code == kSqliteNotADatabase);
}

void Archive::verifyDamage(VerifyReport& report) {
    // A file refused at its opening is not read again.
    const QStringList found = damaged() ? m_damage : archiveDamage(database(), m_target.driver);
    const QString prefix = damaged() ? QString() : m_target.describe() + QStringLiteral(": ");
    for (const QString& text : found)
        problem(report, prefix + text, VerifyProblemKind::Damaged);
}

} // namespace korvalo
