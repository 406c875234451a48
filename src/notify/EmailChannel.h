#pragma once

// E-mail through libcurl's SMTP client: STARTTLS required on smtp:// unless tls=off, implicit
// TLS on smtps://, one message per address so that each has its own outcome and retry.

#include "core/monitor/NotifySettings.h"
#include "notify/DeliveryChannel.h"
#include "notify/SerialWorker.h"

namespace korvalo::notify {

class EmailChannel final : public DeliveryChannel {
public:
    explicit EmailChannel(monitor::SmtpSettings smtp);
    void send(const OutgoingMessage& message, Done done) override;

private:
    monitor::SmtpSettings m_smtp;
    SerialWorker m_worker; // last: stopped before the settings go
};

// The message as it goes over the wire: headers (the subject encoded for its non-ASCII
// characters), a blank line and the body, with CRLF line ends.
QByteArray composeMail(const QString& from, const QString& to, const QString& subject,
                       const QString& body, const QDateTime& date);

} // namespace korvalo::notify
