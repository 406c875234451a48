#pragma once

// monitor.conf's delivery settings: the [notify NAME] groups and the [smtp] server. The
// configuration reader fills them; the delivery code only reads them.

#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>
#include <vector>

namespace korvalo::monitor {

struct NotifyGroup {
    QString name;
    QStringList emails;  // email=, comma-separated
    QStringList command; // command=: the program and its arguments, run without a shell
    QUrl webhook;        // webhook=: http or https; empty when not set
    bool desktop = false;
    int repeatMinutes = 30; // 0: never repeated
    std::optional<int> escalateAfterMinutes;
    QString escalateTo; // another group's name; empty when not set
};

struct SmtpSettings {
    QUrl url; // smtp://host:587 (STARTTLS) or smtps://host:465; empty: no e-mail server
    QString from;
    QString user;
    // password_file=; empty: $CREDENTIALS_DIRECTORY/smtp-password when that is set.
    QString passwordFile;
    bool tlsOff = false; // tls=off: plain smtp:// allowed
};

struct NotifySettings {
    std::vector<NotifyGroup> groups;
    SmtpSettings smtp;

    const NotifyGroup* group(const QString& name) const {
        for (const NotifyGroup& g : groups) {
            if (g.name == name) {
                return &g;
            }
        }
        return nullptr;
    }
};

} // namespace korvalo::monitor
