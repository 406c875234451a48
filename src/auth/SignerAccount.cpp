/*
 * Looks up the real user id in the system's account database and builds the signer from the entry,
 * falling back to the login where the full name is empty.
 */
#include "auth/SignerAccount.h"

#include <pwd.h>
#include <unistd.h>

namespace korvalo::auth {

QString gecosFullName(const QString& gecos) {
    return gecos.section(QLatin1Char(','), 0, 0).trimmed();
}

std::optional<SignerAccount> currentSignerAccount() {
    const passwd* entry = getpwuid(getuid());
    if (entry == nullptr || entry->pw_name == nullptr || entry->pw_name[0] == '\0')
        return std::nullopt;
    // The entry lies in storage that a later getpwuid call may overwrite, so its texts are copied
    // out here.
    SignerAccount account;
    account.login = QString::fromLocal8Bit(entry->pw_name);
    account.fullName =
        gecosFullName(entry->pw_gecos ? QString::fromLocal8Bit(entry->pw_gecos) : QString());
    if (account.fullName.isEmpty())
        account.fullName = account.login;
    return account;
}

} // namespace korvalo::auth
