/*
 * Builds the text and SHA-256 hashes that chain audit entries, and tells who is writing and when.
 * Details become one canonical string first, and both entry hashes feed their fields through one
 * helper. Field order and bytes must stay fixed, or stored hashes no longer match.
 */
#include "core/archive/AuditChain.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QJsonDocument>
#include <QSysInfo>

#include <initializer_list>

#include <pwd.h>
#include <unistd.h>

namespace korvalo {

QString auditDetailsText(const QJsonObject& details) {
    // QJsonObject keeps its keys sorted, so the compact form is already canonical.
    return QString::fromUtf8(QJsonDocument(details).toJson(QJsonDocument::Compact));
}

namespace {

QString hashOfLines(std::initializer_list<const QString*> parts) {
    QCryptographicHash hash(QCryptographicHash::Sha256);
    // An empty part still adds its line feed: "" then "a" hashes as "\na\n", so a first entry
    // starts with a bare line feed.
    for (const QString* part : parts) {
        hash.addData(part->toUtf8());
        hash.addData(QByteArrayView("\n", 1));
    }
    return QString::fromLatin1(hash.result().toHex());
}

} // namespace

QString auditEntryHash(const QString& previousHash, const QString& time, const QString& host,
                       const QString& user, const QString& kind, const QString& detailsText) {
    return hashOfLines({&previousHash, &time, &host, &user, &kind, &detailsText});
}

QString auditServerEntryHash(const QString& previousHash, const QString& serverTime,
                             const QString& serverUser, const QString& clientAddress,
                             const QString& host, const QString& user, const QString& kind,
                             const QString& detailsText) {
    return hashOfLines({&previousHash, &serverTime, &serverUser, &clientAddress, &host, &user,
                        &kind, &detailsText});
}

QString archiveHostName() {
    return QSysInfo::machineHostName();
}

QString archiveUserName() {
    // Goes by the effective user ID; the name is copied at once because getpwuid may reuse its
    // buffer.
    if (const passwd* entry = getpwuid(geteuid()); entry && entry->pw_name)
        return QString::fromLocal8Bit(entry->pw_name);
    const QString fromEnvironment = qEnvironmentVariable("USER");
    // Without a name, the numeric ID keeps the result from being empty.
    return fromEnvironment.isEmpty() ? QString::number(geteuid()) : fromEnvironment;
}

int archiveUtcOffsetSeconds() {
    // Positive east of Greenwich and includes daylight saving: UTC+2 gives 7200.
    return QDateTime::currentDateTime().offsetFromUtc();
}

QString archiveUtcNow() {
    return QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs);
}

} // namespace korvalo
