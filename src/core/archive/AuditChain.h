#pragma once

// The audit log's entries and the hash that chains each to the one before it.

#include <QJsonObject>
#include <QString>

namespace korvalo {

// Kinds of audit entries.
namespace audit {
inline const QString kLink = QStringLiteral("link");
inline const QString kProperties = QStringLiteral("properties");
inline const QString kDownload = QStringLiteral("download");
inline const QString kImport = QStringLiteral("import");
inline const QString kExport = QStringLiteral("export");
inline const QString kPrint = QStringLiteral("print");
inline const QString kReport = QStringLiteral("report");
inline const QString kArchiveOpened = QStringLiteral("archive opened");
inline const QString kAlarm = QStringLiteral("alarm");
inline const QString kSignature = QStringLiteral("signature");
inline const QString kSignatureRefused = QStringLiteral("signature-refused");
inline const QString kNote = QStringLiteral("note");
inline const QString kCalibration = QStringLiteral("calibration");
} // namespace audit

struct AuditEntry {
    qint64 id = 0;
    QString time; // UTC, "yyyy-MM-ddTHH:mm:ss.zzzZ"
    QString host;
    QString user;
    QString kind;
    QJsonObject details;
    QString previousHash; // empty for the first entry
    QString hash;
    // Stamped by the PostgreSQL server on the entries it writes: its login role and the
    // client's address (empty over a Unix socket). Empty on client-written entries.
    QString serverUser;
    QString clientAddress;
};

// The details as compact JSON with its keys sorted (the form that is hashed and stored).
QString auditDetailsText(const QJsonObject& details);

// SHA-256 (lower-case hex) of the previous hash, time, host, user, kind and details text,
// each followed by a line feed so that no two different entries hash the same bytes.
QString auditEntryHash(const QString& previousHash, const QString& time, const QString& host,
                       const QString& user, const QString& kind, const QString& detailsText);

// The hash of an entry the PostgreSQL server wrote (its append_audit_entry function computes
// the same): the server's time, login role and the client's address come before the host and
// user the client reported.
QString auditServerEntryHash(const QString& previousHash, const QString& serverTime,
                             const QString& serverUser, const QString& clientAddress,
                             const QString& host, const QString& user, const QString& kind,
                             const QString& detailsText);

// Who writes: this PC's host name and the OS user, and the PC's offset from UTC in seconds.
QString archiveHostName();
QString archiveUserName();
int archiveUtcOffsetSeconds();
// Now in UTC, in the audit log's form.
QString archiveUtcNow();

} // namespace korvalo
