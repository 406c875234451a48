#pragma once

// The signer's password checked by PAM under the service "korvalo" (/etc/pam.d/korvalo):
// authentication, then the account's own checks (expired, locked).

#include <QByteArray>
#include <QString>

namespace korvalo::auth {

inline constexpr char kPamService[] = "korvalo";

enum class PasswordResult {
    Accepted,
    Refused,    // the password is wrong or the account may not sign now
    Unavailable // PAM could not be asked (no service file, no module)
};

struct PasswordCheck {
    PasswordResult result = PasswordResult::Refused;
    QString detail; // PAM's own words, for the log and the operator
};

PasswordCheck checkPassword(const QString& login, const QByteArray& password);

// Overwrites a password's bytes before it is let go.
void wipePassword(QByteArray& password);

} // namespace korvalo::auth
