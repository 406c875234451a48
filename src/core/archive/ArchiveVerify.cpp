// verify: every series row against the audit entry that holds it, every recorder row against
// its series' entries, the samples table against the records (ArchiveVerifySamples.cpp),
// the audit chain link by link (ArchiveAudit.cpp), and each signature against the data it
// names (Signature.cpp).
#include "core/archive/Archive.h"

#include "core/archive/ArchiveRecords.h"
#include "core/archive/ArchiveRows.h"
#include "core/archive/Signature.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSqlError>
#include <QSqlQuery>

#include <map>
#include <set>

namespace korvalo {

namespace {

// An import entry as verify reads it: the new form holds the whole row, the older form the
// series' id and SHA-256 only.
struct ImportEntry {
    // Row id in audit_log, used to name the entry in messages.
    qint64 entryId = 0;
    qint64 seriesId = 0;
    // Set when the entry's details have a "row" key.
    bool whole = false;
    StoredSeriesRow row; // whole: the row; else only sha256
};

QString quoted(const QString& text) {
    return QLatin1Char('"') + text + QLatin1Char('"');
}

QString recorderText(const QString& type, const QString& title) {
    return QStringLiteral("%1 %2").arg(type, quoted(title));
}

} // namespace

// firstProblem is set only while ok still holds, so ok must be cleared after that test. The order
// in which the checks run therefore decides which problem is told first.
void Archive::problem(VerifyReport& report, const QString& text, VerifyProblemKind kind) {
    if (report.ok)
        report.firstProblem = text;
    report.ok = false;
    report.problems.push_back({kind, text});
}

// Loads the series rows and the audit entries that describe them, then compares in both
// directions: each row against its entry, and each entry against the rows present. Along the way
// it notes what the entries say of each recorder and checks the recorders table against that. The
// entries are taken at their word here; verify() has the chain checked separately.
void Archive::verifySeries(VerifyReport& report) {
    std::vector<StoredSeriesRow> rows;
    {
        QSqlQuery query(database());
        query.setForwardOnly(true);
        // The LEFT JOIN keeps a series whose recorder row is gone; an inner join would drop it,
        // and it would be told as a missing series.
        if (!query.exec(QStringLiteral("SELECT %1 FROM series s LEFT JOIN recorders r ON r.id = "
                                       "s.recorder_id ORDER BY s.id")
                            .arg(storedSeriesColumns()))) {
            problem(report,
                    QStringLiteral("the series cannot be read: ") + query.lastError().text(),
                    VerifyProblemKind::Damaged);
            return;
        }
        while (query.next())
            rows.push_back(storedSeriesRow(query));
    }

    // The entries that hold rows. Their own integrity is the chain's to check.
    std::map<qint64, std::vector<ImportEntry>> imports;
    // By series id. The entries are read in id order, so if two migrated entries name the same
    // series the later one stands.
    std::map<qint64, StoredSeriesRow> migrated;
    bool anyMigrated = false;
    {
        QSqlQuery query(database());
        query.setForwardOnly(true);
        if (!query.exec(QStringLiteral("SELECT id, kind, details FROM audit_log WHERE kind IN "
                                       "('import', 'migrated') ORDER BY id"))) {
            problem(report,
                    QStringLiteral("the audit log cannot be read: ") + query.lastError().text(),
                    VerifyProblemKind::Damaged);
            return;
        }
        while (query.next()) {
            const qint64 entryId = query.value(0).toLongLong();
            const QJsonObject details =
                QJsonDocument::fromJson(query.value(2).toString().toUtf8()).object();
            if (query.value(1).toString() == audit::kMigrated) {
                anyMigrated = true;
                for (const auto& value : details.value(QStringLiteral("series")).toArray()) {
                    const QJsonObject object = value.toObject();
                    StoredSeriesRow row = seriesRowFromDetails(object);
                    // The id is stored beside the row's own columns under "series", as
                    // appendMigratedEntry() writes it.
                    row.id = object.value(QStringLiteral("series")).toInteger();
                    migrated[row.id] = row;
                }
                continue;
            }
            ImportEntry entry;
            entry.entryId = entryId;
            entry.seriesId = details.value(QStringLiteral("series")).toInteger();
            entry.whole = details.contains(QStringLiteral("row"));
            if (entry.whole)
                entry.row = seriesRowFromDetails(details.value(QStringLiteral("row")).toObject());
            else
                entry.row.sha256 = details.value(QStringLiteral("sha256")).toString();
            entry.row.id = entry.seriesId;
            // Kept as a list, so that a series with more than one import entry is noticed instead
            // of the last one hiding the others.
            imports[entry.seriesId].push_back(entry);
        }
    }

    // What each recorder's entries say it is: the entry row of its first series.
    std::map<qint64, const StoredSeriesRow*> recorderEntry;
    std::set<qint64> present;
    for (const StoredSeriesRow& row : rows) {
        present.insert(row.id);
        ++report.seriesChecked;
        const QString name = QStringLiteral("series %1").arg(row.id);
        const auto found = imports.find(row.id);
        // A named empty vector, so that both sides of the choice below are lvalues and entries
        // refers to the map's own vector. With a temporary in its place entries would be a copy,
        // and the pointers kept in recorderEntry would dangle after this round.
        const std::vector<ImportEntry> none;
        const std::vector<ImportEntry>& entries = found == imports.end() ? none : found->second;
        // Several entries are a problem in themselves; the checks below still go on with the first
        // of each form.
        if (entries.size() > 1) {
            QStringList ids;
            for (const ImportEntry& entry : entries)
                ids << QString::number(entry.entryId);
            problem(report, name + QStringLiteral(" has %1 import entries (audit entries %2)")
                                       .arg(entries.size())
                                       .arg(ids.join(QStringLiteral(", "))));
        }
        const ImportEntry* whole = nullptr;
        const ImportEntry* older = nullptr;
        for (const ImportEntry& entry : entries) {
            if (entry.whole && !whole)
                whole = &entry;
            else if (!entry.whole && !older)
                older = &entry;
        }
        // The whole import entry is preferred, then the migrated entry. An older entry gives no
        // row to compare, only the SHA-256 checked further down.
        const auto inMigrated = migrated.find(row.id);
        const StoredSeriesRow* entryRow = nullptr;
        QString entryName;
        if (whole) {
            entryRow = &whole->row;
            entryName = QStringLiteral("its import entry");
        } else if (inMigrated != migrated.end()) {
            entryRow = &inMigrated->second;
            entryName = QStringLiteral("the migrated entry");
        }
        // Counts series without a whole import entry that have an older one, or that came from
        // "online" and have none. This is a count for the report, not a problem, and a series
        // covered by the migrated entry can be in it too.
        if (!whole && (older || (row.source == QLatin1String("online") && entries.empty())))
            ++report.olderFormEntries;
        if (!entryRow) {
            // An archive that was never migrated holds older rows with older entries only.
            if (row.recordsForm >= kRecordsFormEscaped || anyMigrated ||
                (!older && row.source != QLatin1String("online")))
                problem(report,
                        name +
                            QStringLiteral(" (%1) has no import entry").arg(seriesImportText(row)));
        } else {
            for (const RowDifference& d : rowDifferences(row, *entryRow)) {
                // The recorder's own columns are checked once per recorder below.
                if (d.field.startsWith(QLatin1String("recorder ")))
                    continue;
                problem(report,
                        QStringLiteral("%1's %2 differs from %3: %4 instead of %5")
                            .arg(name, d.field, entryName, quoted(d.stored), quoted(d.entry)));
            }
            const auto first = recorderEntry.find(row.recorderId);
            // Rows come in id order, so the lowest series id with an entry row speaks for the
            // recorder. Later series must agree with it on type and title; the description is
            // taken from that first one alone.
            if (first == recorderEntry.end()) {
                recorderEntry[row.recorderId] = entryRow;
            } else if (first->second->recorderType != entryRow->recorderType ||
                       first->second->title != entryRow->title) {
                problem(report,
                        QStringLiteral("%1 belongs to recorder %2, but %3 names %4")
                            .arg(name)
                            .arg(row.recorderId)
                            .arg(entryName, recorderText(entryRow->recorderType, entryRow->title)));
            }
        }
        // Checked even when the migrated entry has been compared already: the older entry is a
        // separate statement about the same records.
        if (older && older->row.sha256 != row.sha256)
            problem(report, QStringLiteral("%1's records SHA-256 differs from its import entry "
                                           "(audit entry %2)")
                                .arg(name)
                                .arg(older->entryId));
    }

    // Every entry's series is still there.
    for (const auto& [seriesId, entries] : imports) {
        if (present.count(seriesId) > 0)
            continue;
        for (const ImportEntry& entry : entries) {
            if (entry.whole)
                problem(report, QStringLiteral("%1 (series %2) is missing")
                                    .arg(seriesImportText(entry.row))
                                    .arg(seriesId));
            else if (migrated.count(seriesId) == 0)
                problem(report, QStringLiteral("the import of audit entry %1 (series %2) is "
                                               "missing")
                                    .arg(entry.entryId)
                                    .arg(seriesId));
        }
    }
    for (const auto& [seriesId, row] : migrated) {
        if (present.count(seriesId) == 0)
            problem(report, QStringLiteral("%1 (series %2) is missing")
                                .arg(seriesImportText(row))
                                .arg(seriesId));
    }

    // Each recorder row as its first series' entry names it.
    std::set<qint64> recorderSeen;
    {
        QSqlQuery query(database());
        query.setForwardOnly(true);
        if (!query.exec(QStringLiteral(
                "SELECT id, type_name, title, description FROM recorders ORDER BY id"))) {
            problem(report,
                    QStringLiteral("the recorders cannot be read: ") + query.lastError().text(),
                    VerifyProblemKind::Damaged);
        }
        while (query.next()) {
            const qint64 id = query.value(0).toLongLong();
            const QString type = query.value(1).toString();
            const QString title = query.value(2).toString();
            const QString description = query.value(3).toString();
            const QString name = QStringLiteral("recorder %1").arg(id);
            recorderSeen.insert(id);
            const auto found = recorderEntry.find(id);
            // None of this recorder's series has an entry row, so there is nothing to compare
            // with. That is a problem here only if it has no series at all; series that lack an
            // entry they need were told above.
            if (found == recorderEntry.end()) {
                bool hasSeries = false;
                for (const StoredSeriesRow& row : rows)
                    hasSeries = hasSeries || row.recorderId == id;
                if (!hasSeries)
                    problem(report, QStringLiteral("%1 (%2) has no series")
                                        .arg(name, recorderText(type, title)));
                continue;
            }
            const StoredSeriesRow& entry = *found->second;
            const auto compare = [&](const char* field, const QString& stored,
                                     const QString& expected) {
                if (stored != expected)
                    problem(report, QStringLiteral("%1's %2 differs from its import entries: %3 "
                                                   "instead of %4")
                                        .arg(name, QString::fromLatin1(field), quoted(stored),
                                             quoted(expected)));
            };
            compare("type name", type, entry.recorderType);
            compare("title", title, entry.title);
            compare("description", description, entry.description);
        }
    }

    // The other direction: series rows point to this recorder id and have entries, but the
    // recorders table has no such row.
    for (const auto& [id, entry] : recorderEntry) {
        if (recorderSeen.count(id) == 0)
            problem(report, QStringLiteral("recorder %1 (%2) of series' entries is missing")
                                .arg(id)
                                .arg(recorderText(entry->recorderType, entry->title)));
    }

    // Gets the rows already read, and keeps pointers into them while it runs.
    verifySamples(report, rows);
}

// Runs the checks in a fixed order and gathers their problems in one report. Problems found by the
// damage check, or an archive that is not ready, end it early; after that the remaining checks all
// run whatever the earlier ones found.
VerifyReport Archive::verify() {
    VerifyReport report;
    // Damage first: the content of a damaged database says nothing about tampering.
    if (damaged() || m_state == ArchiveState::Ready)
        verifyDamage(report);
    if (!report.problems.empty())
        return report;
    if (m_state != ArchiveState::Ready) {
        problem(report, m_error.isEmpty() ? QStringLiteral("the archive is not open") : m_error);
        return report;
    }
    // Relies on audit entries that verifyAuditChain() examines further down, so a good result here
    // counts only together with the chain's.
    verifySeries(report);
    verifyAlarms(report);
    verifyCalibrations(report);
    verifyAuditChain(report);
    verifySignatures(*this, report);
    return report;
}

// Writes one audit entry that holds the row of every series now in the archive. verifySeries()
// reads it back as the migrated rows and uses it for series without a whole import entry. Returns
// false when the series cannot be read or the entry cannot be appended.
bool Archive::appendMigratedEntry() {
    // The rows of the series stored before the import entries held them, so that their
    // columns are covered by the chain from here on.
    QSqlQuery query(database());
    query.setForwardOnly(true);
    if (!query.exec(QStringLiteral("SELECT %1 FROM series s LEFT JOIN recorders r ON r.id = "
                                   "s.recorder_id ORDER BY s.id")
                        .arg(storedSeriesColumns())))
        return fail(QStringLiteral("the series cannot be read"), query);
    QJsonArray series;
    while (query.next()) {
        const StoredSeriesRow row = storedSeriesRow(query);
        QJsonObject object = seriesRowDetails(row);
        // verifySeries() takes the row's id from this key; without it the rows could not be
        // matched to their series.
        object.insert(QStringLiteral("series"), row.id);
        series.append(object);
    }
    // Ends the read before the audit entry is written.
    query.finish();
    // With no series there is nothing to cover and no entry is written, so verifySeries() does not
    // regard the archive as migrated.
    if (series.isEmpty())
        return true;
    return appendAuditInTransaction(audit::kMigrated, {{QStringLiteral("series"), series}});
}

} // namespace korvalo
