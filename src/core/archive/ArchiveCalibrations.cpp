// The calibrations table: setting, clearing and reading a channel's calibration, each change
// with its "calibration" audit entry, and verify's check of the table against those entries.
#include "core/archive/Archive.h"

#include <QJsonDocument>
#include <QSqlError>
#include <QSqlQuery>

#include <map>
#include <tuple>

namespace korvalo {

namespace {

// The trailing space belongs to each prefix, so what follows it is the bare number or point list.
// Stored rows and audit entries begin with these texts, so changing a prefix would leave the
// existing rows unreadable.
const QString kOffsetPrefix = QStringLiteral("offset ");
const QString kPointsPrefix = QStringLiteral("points ");

// The correction column and the entry's "correction": "offset V" or "points R1=T1,R2=T2".
QString correctionText(const ChannelCalibration& calibration) {
    // A set offset wins: the points are then not written, whatever they hold. Without an offset
    // the points are written unchecked, so filling them in is up to the caller.
    if (calibration.offset)
        return kOffsetPrefix + calibrationNumberText(*calibration.offset);
    return kPointsPrefix + calibrationPointsText(calibration);
}

// Undoes correctionText: "offset -0.5" loses its seven leading characters and gives the offset
// -0.5, while a points text goes through parseCalibrationPoints. Text with neither prefix gives
// false. An offset that does not parse has already overwritten calibration.offset by then, so a
// caller must drop the calibration on false.
bool readCorrection(const QString& text, ChannelCalibration& calibration) {
    if (text.startsWith(kOffsetPrefix)) {
        bool ok = false;
        calibration.offset = text.mid(kOffsetPrefix.size()).toDouble(&ok);
        return ok;
    }
    if (!text.startsWith(kPointsPrefix))
        return false;
    const auto points = parseCalibrationPoints(text.mid(kPointsPrefix.size()));
    if (!points)
        return false;
    // correctionText looks at the offset first, so one left over from earlier would hide the
    // points set here.
    calibration.offset.reset();
    calibration.first = points->first;
    calibration.second = points->second;
    return true;
}

using CalibrationKey = std::tuple<QString, QString, int>;

// One row as verify compares it: every column as its text.
struct CalibrationText {
    QString correction;
    QString certificate;
    QString calibrated;
    QString due;
    // The audit entry that last set this calibration. It is not compared with anything, only
    // quoted in the problem texts so that the entry can be found.
    qint64 entryId = 0;
};

QString calibrationName(const CalibrationKey& key) {
    return QStringLiteral("the calibration of %1 \"%2\" channel %3")
        .arg(std::get<0>(key), std::get<1>(key))
        .arg(std::get<2>(key));
}

// The part that "set" and "clear" entries share. Type, title and channel form the key by which
// verifyCalibrations replays the entries, so the names here must stay the ones it reads. A "clear"
// entry carries nothing more; setCalibration adds the values to a "set" entry.
QJsonObject calibrationDetails(const QString& action, const QString& type, const QString& title,
                               int channel) {
    return {{QStringLiteral("action"), action},
            {QStringLiteral("type"), type},
            {QStringLiteral("title"), title},
            {QStringLiteral("channel"), channel}};
}

} // namespace

// No value means the query could not be run; an empty list means that no row gave a readable
// calibration.
std::optional<std::vector<ChannelCalibration>> Archive::calibrations() {
    QSqlQuery query(database());
    query.setForwardOnly(true);
    if (!query.exec(QStringLiteral("SELECT recorder_type, title, channel, correction, "
                                   "certificate, calibrated, due FROM calibrations "
                                   "ORDER BY title, recorder_type, channel"))) {
        fail(QStringLiteral("the calibrations cannot be read"), query);
        return std::nullopt;
    }
    std::vector<ChannelCalibration> rows;
    while (query.next()) {
        ChannelCalibration row;
        row.recorderType = query.value(0).toString();
        row.title = query.value(1).toString();
        row.channel = query.value(2).toInt();
        row.certificate = query.value(4).toString();
        // Text that is not an ISO date becomes an invalid QDate and the row is still returned;
        // only an unreadable correction drops a row.
        row.calibrated = QDate::fromString(query.value(5).toString(), Qt::ISODate);
        row.due = QDate::fromString(query.value(6).toString(), Qt::ISODate);
        // A row that no longer reads as a correction is left out here; verify names it.
        if (readCorrection(query.value(3).toString(), row))
            rows.push_back(row);
    }
    return rows;
}

// Replaces a calibration by deleting the row of its key and inserting a new one, with the audit
// entry in the same transaction. A step that fails before the commit rolls back all of them, so
// the old calibration stays. The first calibration of a channel deletes no row, which is not an
// error.
bool Archive::setCalibration(const ChannelCalibration& calibration) {
    if (!ensureWritable() || !beginWrite("calibration"))
        return false;
    const QString calibrated = calibration.calibrated.toString(Qt::ISODate);
    const QString due = calibration.due.toString(Qt::ISODate);
    // The same text goes into the row and into the audit entry, as do the two dates.
    // verifyCalibrations compares them character by character, so formatting them separately could
    // report a difference between equal values.
    const QString correction = correctionText(calibration);
    QSqlQuery remove(database());
    remove.prepare(QStringLiteral(
        "DELETE FROM calibrations WHERE recorder_type = ? AND title = ? AND channel = ?"));
    remove.addBindValue(calibration.recorderType);
    remove.addBindValue(calibration.title);
    remove.addBindValue(calibration.channel);
    QSqlQuery insert(database());
    insert.prepare(QStringLiteral("INSERT INTO calibrations (recorder_type, title, channel, "
                                  "correction, certificate, calibrated, due) VALUES "
                                  "(?, ?, ?, ?, ?, ?, ?)"));
    insert.addBindValue(calibration.recorderType);
    insert.addBindValue(calibration.title);
    insert.addBindValue(calibration.channel);
    for (const QString& value : {correction, calibration.certificate, calibrated, due})
        insert.addBindValue(value);
    QJsonObject details = calibrationDetails(QStringLiteral("set"), calibration.recorderType,
                                             calibration.title, calibration.channel);
    details.insert(QStringLiteral("correction"), correction);
    details.insert(QStringLiteral("certificate"), calibration.certificate);
    details.insert(QStringLiteral("calibrated"), calibrated);
    details.insert(QStringLiteral("due"), due);
    // A failed delete keeps the insert from running, so a valid error on remove tells which of the
    // two queries to report.
    if (!remove.exec() || !insert.exec()) {
        fail(QStringLiteral("the calibration cannot be written"),
             remove.lastError().isValid() ? remove : insert);
        rollback();
        return false;
    }
    if (!appendAuditInTransaction(audit::kCalibration, details)) {
        rollback();
        return false;
    }
    return commit();
}

// True when a calibration was removed, false when the channel had none, no value on failure. Only
// a removal leaves an audit entry; the other two outcomes roll back or do not start.
std::optional<bool> Archive::clearCalibration(const QString& recorderType, const QString& title,
                                              int channel) {
    if (!ensureWritable() || !beginWrite("calibration"))
        return std::nullopt;
    QSqlQuery remove(database());
    remove.prepare(QStringLiteral(
        "DELETE FROM calibrations WHERE recorder_type = ? AND title = ? AND channel = ?"));
    remove.addBindValue(recorderType);
    remove.addBindValue(title);
    remove.addBindValue(channel);
    if (!remove.exec()) {
        fail(QStringLiteral("the calibration cannot be removed"), remove);
        rollback();
        return std::nullopt;
    }
    // Besides zero rows this catches the -1 that Qt gives when the count is not known.
    if (remove.numRowsAffected() < 1) {
        rollback();
        return false;
    }
    if (!appendAuditInTransaction(
            audit::kCalibration,
            calibrationDetails(QStringLiteral("clear"), recorderType, title, channel))) {
        rollback();
        return std::nullopt;
    }
    if (!commit())
        return std::nullopt;
    return true;
}

// Replays the "set" and "clear" entries into the table they should have produced, then compares
// both ways: each stored row against its entry, and each expected calibration against the rows
// seen. The columns are compared as raw text, so a row that calibrations() leaves out as
// unreadable is still checked.
void Archive::verifyCalibrations(VerifyReport& report) {
    // What the entries leave, replayed in the chain's order.
    std::map<CalibrationKey, CalibrationText> expected;
    {
        QSqlQuery query(database());
        query.setForwardOnly(true);
        if (!query.exec(QStringLiteral(
                "SELECT id, details FROM audit_log WHERE kind = 'calibration' ORDER BY id"))) {
            // Without the entries nothing would be expected, and every stored row would be
            // reported as having no entry; hence the return.
            problem(report,
                    QStringLiteral("the audit log cannot be read: ") + query.lastError().text(),
                    VerifyProblemKind::Damaged);
            return;
        }
        while (query.next()) {
            const QJsonObject details =
                QJsonDocument::fromJson(query.value(1).toString().toUtf8()).object();
            const auto text = [&details](const char* key) {
                return details.value(QLatin1String(key)).toString();
            };
            const CalibrationKey key{text("type"), text("title"),
                                     details.value(QStringLiteral("channel")).toInt()};
            // The last entry of a key decides. If entry 4 sets channel 1, entry 7 clears it and
            // entry 9 sets it again, the values and id of 9 remain; had the log ended at 7, a row
            // for that channel would have no entry. This relies on the query's order by id.
            if (text("action") == QLatin1String("clear"))
                expected.erase(key);
            else
                expected[key] = {text("correction"), text("certificate"), text("calibrated"),
                                 text("due"), query.value(0).toLongLong()};
        }
    }
    QSqlQuery query(database());
    query.setForwardOnly(true);
    if (!query.exec(QStringLiteral("SELECT recorder_type, title, channel, correction, "
                                   "certificate, calibrated, due FROM calibrations "
                                   "ORDER BY title, recorder_type, channel"))) {
        problem(report,
                QStringLiteral("the calibrations cannot be read: ") + query.lastError().text(),
                VerifyProblemKind::Damaged);
        return;
    }
    std::map<CalibrationKey, bool> seen;
    while (query.next()) {
        const CalibrationKey key{query.value(0).toString(), query.value(1).toString(),
                                 query.value(2).toInt()};
        seen[key] = true;
        const QString name = calibrationName(key);
        const auto found = expected.find(key);
        if (found == expected.end()) {
            problem(report, name + QStringLiteral(" has no calibration entry"));
            continue;
        }
        const CalibrationText& entry = found->second;
        // Each differing column is a problem of its own. A row holding "offset 0.5" where entry 9
        // set "offset 0.2" reads: its correction differs from its calibration entry (audit entry
        // 9): "offset 0.5" instead of "offset 0.2".
        const auto compare = [&](const char* field, const QString& stored, const QString& wanted) {
            if (stored != wanted)
                problem(report, QStringLiteral("%1: its %2 differs from its calibration entry "
                                               "(audit entry %3): \"%4\" instead of \"%5\"")
                                    .arg(name, QLatin1String(field))
                                    .arg(entry.entryId)
                                    .arg(stored, wanted));
        };
        compare("correction", query.value(3).toString(), entry.correction);
        compare("certificate", query.value(4).toString(), entry.certificate);
        compare("calibration date", query.value(5).toString(), entry.calibrated);
        compare("due date", query.value(6).toString(), entry.due);
    }
    // The other direction: a calibration that was set and not cleared since, but whose row is
    // gone. The loop over the rows cannot notice this.
    for (const auto& [key, entry] : expected) {
        if (seen.count(key) == 0)
            problem(report, QStringLiteral("%1 set by audit entry %2 is missing")
                                .arg(calibrationName(key))
                                .arg(entry.entryId));
    }
}

} // namespace korvalo
