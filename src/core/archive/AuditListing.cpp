// The audit view's summary, fields, filter and CSV of audit entries.
#include "core/archive/AuditListing.h"

#include "core/files/export/CsvTable.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>
#include <QStringList>

#include <algorithm>

namespace korvalo {

namespace {

// The keys that say most about an entry, in the order a reader looks for them.
const QStringList& leadingKeys() {
    // A key's position here is its rank in orderedDetails, "recorder" 0 up to "reason" 12, so
    // moving or inserting a key reorders both the summary and the fields. The list is built once,
    // on the first call.
    static const QStringList keys = {
        QStringLiteral("recorder"), QStringLiteral("title"),   QStringLiteral("type"),
        QStringLiteral("file"),     QStringLiteral("name"),    QStringLiteral("source"),
        QStringLiteral("port"),     QStringLiteral("from"),    QStringLiteral("to"),
        QStringLiteral("samples"),  QStringLiteral("records"), QStringLiteral("series"),
        QStringLiteral("reason")};
    return keys;
}

// The value as plain text, with arrays and objects as compact JSON. Null and undefined give an
// empty string, which auditSummary skips but auditFields still shows beside its label.
QString valueText(const QJsonValue& value) {
    switch (value.type()) {
    case QJsonValue::String:
        return value.toString();
    case QJsonValue::Bool:
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QJsonValue::Double: {
        const double number = value.toDouble();
        // Fifteen significant digits keep counts readable: 1234567 stays "1234567", where the
        // default six digits would give "1.23457e+06".
        return QString::number(number, 'g', 15);
    }
    case QJsonValue::Array:
        return QString::fromUtf8(QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact));
    case QJsonValue::Object:
        return QString::fromUtf8(QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact));
    case QJsonValue::Null:
    case QJsonValue::Undefined:
        break;
    }
    return QString();
}

// The last part of a flattened key ("row.title" -> "title").
QString leafOf(const QString& key) {
    // Without a dot lastIndexOf gives -1, so mid starts at 0 and returns the whole key.
    return key.mid(key.lastIndexOf(QLatin1Char('.')) + 1);
}

// The details with a nested object's keys one level down ("row.title"), the telling keys
// first, the rest in name order.
std::vector<std::pair<QString, QJsonValue>> orderedDetails(const QJsonObject& details) {
    std::vector<std::pair<QString, QJsonValue>> flat;
    for (auto it = details.begin(); it != details.end(); ++it) {
        // Only one level is opened: an object inside the inner object stays a single value, and an
        // empty inner object adds nothing.
        if (it.value().isObject()) {
            const QJsonObject inner = it.value().toObject();
            for (auto field = inner.begin(); field != inner.end(); ++field)
                flat.emplace_back(it.key() + QLatin1Char('.') + field.key(), field.value());
        } else {
            flat.emplace_back(it.key(), it.value());
        }
    }
    const auto rank = [](const QString& key) {
        // The rank goes by the last part of the key, so "row.title" ranks 1 just as "title" does.
        // Keys not in the list share rank 13, the list's size, and so follow all the leading ones.
        const qsizetype at = leadingKeys().indexOf(leafOf(key));
        return at < 0 ? leadingKeys().size() : at;
    };
    // A QJsonObject iterates in key order, and the stable sort keeps that order among equal ranks.
    // Details with both "title" and "row.title" therefore list "row.title" first, since "row"
    // comes before "title". A plain sort would lose the name order.
    std::stable_sort(flat.begin(), flat.end(), [&rank](const auto& a, const auto& b) {
        return rank(a.first) < rank(b.first);
    });
    return flat;
}

// Kept out of the one-line summary: long and only for a check (the fields show them).
bool summaryLeavesOut(const QString& key, const QJsonValue& value) {
    // Tested on the last part, so a digest inside a nested object ("row.sha256") is left out too.
    const QString leaf = leafOf(key);
    return value.isArray() || value.isObject() || leaf == QLatin1String("sha256") ||
           leaf == QLatin1String("hash");
}

// Each line-break character becomes one space, so a CR LF pair leaves two.
QString oneLine(QString text) {
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return text;
}

} // namespace

QString auditRecorder(const AuditEntry& entry) {
    // An import holds the recorder in its series row.
    for (const QJsonObject& details :
         {entry.details, entry.details.value(QStringLiteral("row")).toObject()}) {
        // The entry's own keys are tried before those of "row", and "recorder" before "title" in
        // each. A value that is missing, empty or not a string reads as empty, and the search goes
        // on.
        for (const QString& key : {QStringLiteral("recorder"), QStringLiteral("title")}) {
            if (QString text = details.value(key).toString(); !text.isEmpty())
                return text;
        }
    }
    return QString();
}

QString auditSummary(const AuditEntry& entry) {
    QStringList parts;
    for (const auto& [key, value] : orderedDetails(entry.details)) {
        if (summaryLeavesOut(key, value))
            continue;
        const QString text = oneLine(valueText(value));
        // Empty values leave no dangling label. Both texts go into one arg call, which replaces
        // the markers in a single pass, so a "%2" inside a key is not filled in by mistake.
        if (!text.isEmpty())
            parts << QStringLiteral("%1: %2").arg(leafOf(key), text);
    }
    return parts.join(QStringLiteral("; "));
}

std::vector<std::pair<QString, QString>> auditFields(const AuditEntry& entry) {
    std::vector<std::pair<QString, QString>> fields = {
        {QStringLiteral("Time (UTC)"), entry.time},
        {QStringLiteral("User"), entry.user},
        {QStringLiteral("Host"), entry.host},
        {QStringLiteral("Kind"), entry.kind},
    };
    // The server user and client address get a row only when set; the four rows above are present
    // even when empty.
    if (!entry.serverUser.isEmpty())
        fields.emplace_back(QStringLiteral("Server user"), entry.serverUser);
    if (!entry.clientAddress.isEmpty())
        fields.emplace_back(QStringLiteral("Client address"), entry.clientAddress);
    // Unlike the summary, this keeps the full key ("row.title"), the line breaks, and the arrays
    // and digests.
    for (const auto& [key, value] : orderedDetails(entry.details))
        fields.emplace_back(key, valueText(value));
    fields.emplace_back(QStringLiteral("Entry"), QString::number(entry.id));
    fields.emplace_back(QStringLiteral("Previous hash"), entry.previousHash);
    fields.emplace_back(QStringLiteral("Hash"), entry.hash);
    return fields;
}

// Every condition that is set must hold; an empty filter lets each entry through.
bool auditMatches(const AuditEntry& entry, const AuditFilter& filter) {
    if (!filter.kind.isEmpty() && entry.kind != filter.kind)
        return false;
    if (!filter.recorder.isEmpty() && auditRecorder(entry) != filter.recorder)
        return false;
    if (filter.from.isValid() || filter.to.isValid()) {
        // The stored time begins with its UTC date, "yyyy-MM-dd".
        const QDate date = QDate::fromString(entry.time.left(10), Qt::ISODate);
        // Once either bound is set, an entry without a readable date is dropped rather than
        // guessed into the range.
        if (!date.isValid())
            return false;
        if (filter.from.isValid() && date < filter.from)
            return false;
        // Whole dates are compared, so an entry at 23:59 on the last day still passes.
        if (filter.to.isValid() && date > filter.to)
            return false;
    }
    return true;
}

QByteArray auditCsv(const std::vector<const AuditEntry*>& entries) {
    QString text = QStringLiteral("time,user,host,kind,recorder,summary,details,hash\r\n");
    // The pointers are dereferenced unchecked, so none may be null and the entries must live until
    // the call returns.
    for (const AuditEntry* entry : entries) {
        // The cells must stay in the order of the header text above, since nothing else ties a
        // value to its column.
        const QStringList cells = {entry->time,
                                   entry->user,
                                   entry->host,
                                   entry->kind,
                                   auditRecorder(*entry),
                                   auditSummary(*entry),
                                   auditDetailsText(entry->details),
                                   entry->hash};
        QStringList row;
        for (const QString& cell : cells)
            row << csvTextCell(cell);
        text += row.join(QLatin1Char(',')) + QStringLiteral("\r\n");
    }
    // The byte-order mark lets spreadsheet programs recognise UTF-8. With no entries the result is
    // the mark and the header row.
    return QByteArrayLiteral("\xEF\xBB\xBF") + text.toUtf8();
}

} // namespace korvalo
