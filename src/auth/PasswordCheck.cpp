#include "auth/PasswordCheck.h"

#include <security/pam_appl.h>

#include <cstdlib>
#include <cstring>

namespace korvalo::auth {

namespace {

// PAM asks; every prompt with echo off gets the password, every other one the login.
struct Answers {
    const QByteArray* login;
    const QByteArray* password;
};

char* copyOut(const QByteArray& bytes) {
    char* copy = static_cast<char*>(std::calloc(static_cast<size_t>(bytes.size()) + 1, 1));
    if (copy != nullptr && !bytes.isEmpty())
        std::memcpy(copy, bytes.constData(), static_cast<size_t>(bytes.size()));
    return copy;
}

int converse(int count, const pam_message** messages, pam_response** responses, void* data) {
    if (count <= 0 || count > PAM_MAX_NUM_MSG)
        return PAM_CONV_ERR;
    const auto* answers = static_cast<const Answers*>(data);
    auto* replies =
        static_cast<pam_response*>(std::calloc(static_cast<size_t>(count), sizeof(pam_response)));
    if (replies == nullptr)
        return PAM_BUF_ERR;
    for (int n = 0; n < count; ++n) {
        const int style = messages[n]->msg_style;
        if (style == PAM_PROMPT_ECHO_OFF)
            replies[n].resp = copyOut(*answers->password);
        else if (style == PAM_PROMPT_ECHO_ON)
            replies[n].resp = copyOut(*answers->login);
    }
    *responses = replies;
    return PAM_SUCCESS;
}

} // namespace

void wipePassword(QByteArray& password) {
    if (!password.isEmpty())
        std::memset(password.data(), 0, static_cast<size_t>(password.size()));
    password.clear();
}

PasswordCheck checkPassword(const QString& login, const QByteArray& password) {
    const QByteArray loginBytes = login.toLocal8Bit();
    Answers answers{&loginBytes, &password};
    const pam_conv conversation{converse, &answers};
    pam_handle_t* handle = nullptr;
    int status = pam_start(kPamService, loginBytes.constData(), &conversation, &handle);
    if (status != PAM_SUCCESS) {
        return {PasswordResult::Unavailable, QString::fromLocal8Bit(pam_strerror(handle, status))};
    }
    status = pam_authenticate(handle, PAM_DISALLOW_NULL_AUTHTOK);
    if (status == PAM_SUCCESS)
        status = pam_acct_mgmt(handle, PAM_DISALLOW_NULL_AUTHTOK);
    PasswordCheck check;
    check.detail = QString::fromLocal8Bit(pam_strerror(handle, status));
    switch (status) {
    case PAM_SUCCESS:
        check.result = PasswordResult::Accepted;
        break;
    case PAM_AUTH_ERR:
    case PAM_USER_UNKNOWN:
    case PAM_MAXTRIES:
    case PAM_ACCT_EXPIRED:
    case PAM_NEW_AUTHTOK_REQD:
    case PAM_PERM_DENIED:
    case PAM_CRED_INSUFFICIENT:
        check.result = PasswordResult::Refused;
        break;
    default:
        check.result = PasswordResult::Unavailable;
        break;
    }
    pam_end(handle, status);
    return check;
}

} // namespace korvalo::auth
