#pragma once

// Where the SMTP password comes from: password_file=, or the credential the system unit loads
// ($CREDENTIALS_DIRECTORY/smtp-password). The password itself is never logged or shown.

#include "core/monitor/NotifySettings.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace korvalo::notify {

struct SmtpPassword {
    std::optional<QByteArray> password; // empty: none to be had, `problem` says why
    QString problem;
};

// Reads the password now (it may have been replaced since the start). A password file that
// others may read is refused; one trailing line end is not part of the password.
SmtpPassword readSmtpPassword(const monitor::SmtpSettings& smtp);

} // namespace korvalo::notify
