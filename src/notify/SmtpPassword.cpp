/*
 * Finds the SMTP password file, checks its permissions if the settings name it, and returns either
 * its content or the reason there is none.
 */
#include "notify/SmtpPassword.h"

#include <QFile>
#include <QFileInfo>

namespace korvalo::notify {

SmtpPassword readSmtpPassword(const monitor::SmtpSettings& smtp) {
    QString path = smtp.passwordFile;
    const bool fromCredentials = path.isEmpty();
    if (fromCredentials) {
        const QString credentials = qEnvironmentVariable("CREDENTIALS_DIRECTORY");
        if (credentials.isEmpty()) {
            return {std::nullopt, QStringLiteral("no SMTP password: [smtp] has no password_file= "
                                                 "and $CREDENTIALS_DIRECTORY is not set")};
        }
        path = credentials + QStringLiteral("/smtp-password");
    }
    // The service manager's credential folder is its own to guard; a file the user names must
    // be kept from others.
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::ReadOther;
    // A missing file passes this check so that open() below reports the actual error.
    if (!fromCredentials && QFileInfo::exists(path) && (QFile::permissions(path) & others)) {
        return {std::nullopt,
                QStringLiteral("SMTP password file %1 may be read by others: refused").arg(path)};
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return {std::nullopt,
                QStringLiteral("SMTP password file %1: %2").arg(path, file.errorString())};
    }
    QByteArray password = file.readAll();
    // Removes one LF, then one CR: "pw\r\n" gives "pw", but "pw\n\n" keeps a line feed. An empty
    // file gives an empty password, not a failure.
    if (password.endsWith('\n')) {
        password.chop(1);
    }
    if (password.endsWith('\r')) {
        password.chop(1);
    }
    return {password, {}};
}

} // namespace korvalo::notify
