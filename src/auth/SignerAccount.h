#pragma once

// The OS account a signature is made by: the one running Korvalo, never a name typed in.

#include <QString>

#include <optional>

namespace korvalo::auth {

struct SignerAccount {
    QString login;
    QString fullName; // the first field of GECOS; the login when GECOS names nobody
};

// The account of the real user id; nothing when the system knows no such account.
std::optional<SignerAccount> currentSignerAccount();

// The full name in a GECOS field ("Full Name,room,phone,..."): its first comma-separated field.
QString gecosFullName(const QString& gecos);

} // namespace korvalo::auth
