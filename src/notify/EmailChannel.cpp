/*
 * Turns an alarm message into a mail and delivers it over SMTP with libcurl. send() checks the
 * settings and composes the whole mail on the caller's thread, then posts a job that does the
 * blocking part on the worker's thread: reading the password, connecting and sending. The job
 * holds its own copies of the settings, address and mail, so it needs nothing of the message once
 * send() has returned. The outcome goes to done as kSent or a failure text, on the caller's thread
 * for missing settings and on the worker's otherwise.
 */
#include "notify/EmailChannel.h"

#include "notify/AlarmMessage.h"
#include "notify/CurlTransfer.h"
#include "notify/SmtpPassword.h"

#include <QLocale>

#include <chrono>

namespace korvalo::notify {

namespace {

// A whole conversation with a slow server, greeting to QUIT.
constexpr std::chrono::seconds kMailTimeout{60};

// RFC 2047 encoded words of at most 75 characters, each whole UTF-8 sequences only.
QByteArray encodedHeaderText(const QString& text) {
    QByteArray utf8 = text.toUtf8();
    bool ascii = true;
    for (const char c : utf8) {
        ascii = ascii && static_cast<unsigned char>(c) < 0x80;
    }
    if (ascii) {
        return utf8;
    }
    // Prefix (10), base64 (60) and suffix (2) make 72 characters, within the 75 allowed.
    constexpr qsizetype kBytesPerWord = 45; // 60 base64 characters
    QList<QByteArray> words;
    qsizetype start = 0;
    while (start < utf8.size()) {
        // With two-byte characters a cut at 45 falls inside the 23rd, so the word ends at 44 and
        // the next starts there.
        qsizetype end = std::min(start + kBytesPerWord, utf8.size());
        // Back off continuation bytes so that no character is split between two words.
        while (end < utf8.size() && end > start &&
               (static_cast<unsigned char>(utf8[end]) & 0xC0) == 0x80) {
            --end;
        }
        words << "=?UTF-8?B?" + utf8.mid(start, end - start).toBase64() + "?=";
        start = end;
    }
    // The space after each CRLF marks a folded header line; readers drop it between adjacent
    // encoded words.
    return words.join("\r\n ");
}

QByteArray crlfLines(const QString& text) {
    QByteArray bytes = text.toUtf8();
    // Existing CRLFs are reduced to LF first, or the second step would turn them into CR CR LF.
    bytes.replace("\r\n", "\n");
    bytes.replace("\n", "\r\n");
    return bytes;
}

} // namespace

QByteArray composeMail(const QString& from, const QString& to, const QString& subject,
                       const QString& body, const QDateTime& date) {
    QByteArray mail;
    mail += "Date: " +
            QLocale::c().toString(date, QStringLiteral("ddd, dd MMM yyyy HH:mm:ss ")).toLatin1();
    // The sign is written apart from the digits because integer division loses it: -30 minutes
    // gives 0 hours, yet must read -0030.
    const int offsetMinutes = date.offsetFromUtc() / 60;
    mail += QStringLiteral("%1%2%3\r\n")
                .arg(offsetMinutes < 0 ? QLatin1Char('-') : QLatin1Char('+'))
                .arg(std::abs(offsetMinutes) / 60, 2, 10, QLatin1Char('0'))
                .arg(std::abs(offsetMinutes) % 60, 2, 10, QLatin1Char('0'))
                .toLatin1();
    mail += "From: " + from.toUtf8() + "\r\n";
    mail += "To: " + to.toUtf8() + "\r\n";
    mail += "Subject: " + encodedHeaderText(subject) + "\r\n";
    mail += "MIME-Version: 1.0\r\n";
    mail += "Content-Type: text/plain; charset=UTF-8\r\n";
    mail += "Content-Transfer-Encoding: 8bit\r\n";
    mail += "Auto-Submitted: auto-generated\r\n";
    mail += "\r\n";
    mail += crlfLines(body);
    return mail;
}

EmailChannel::EmailChannel(monitor::SmtpSettings smtp) : m_smtp(std::move(smtp)) {}

void EmailChannel::send(const OutgoingMessage& message, Done done) {
    if (m_smtp.url.isEmpty()) {
        done(QStringLiteral("no e-mail server: monitor.conf has no [smtp] url="));
        return;
    }
    if (m_smtp.from.isEmpty()) {
        done(QStringLiteral("no sender: monitor.conf has no [smtp] from="));
        return;
    }
    const QByteArray mail = composeMail(
        m_smtp.from, message.target.text, alarmSubject(message.notice, message.state, message.time),
        alarmBody(message.notice, message.state, message.time), message.time);
    m_worker.post([smtp = m_smtp, to = message.target.text, mail,
                   done = std::move(done)](const std::atomic<bool>& stopping) {
        CurlTransfer transfer("smtp,smtps", kMailTimeout, stopping);
        CURL* curl = transfer.handle();
        const QByteArray url = smtp.url.toString(QUrl::FullyEncoded).toUtf8();
        curl_easy_setopt(curl, CURLOPT_URL, url.constData());
        const bool plainAllowed = smtp.tlsOff && smtp.url.scheme() == QLatin1String("smtp");
        curl_easy_setopt(curl, CURLOPT_USE_SSL,
                         static_cast<long>(plainAllowed ? CURLUSESSL_NONE : CURLUSESSL_ALL));
        QByteArray user = smtp.user.toUtf8();
        QByteArray password;
        // Without a user no password is looked up and no login is set.
        if (!user.isEmpty()) {
            SmtpPassword read = readSmtpPassword(smtp);
            if (!read.password) {
                done(read.problem);
                return;
            }
            password = *read.password;
            curl_easy_setopt(curl, CURLOPT_USERNAME, user.constData());
            curl_easy_setopt(curl, CURLOPT_PASSWORD, password.constData());
        }
        const QByteArray from = smtp.from.toUtf8();
        curl_easy_setopt(curl, CURLOPT_MAIL_FROM, from.constData());
        transfer.addRecipient(to.toUtf8());
        // Upload mode is what makes libcurl send a message; without it, it would issue another
        // SMTP command.
        curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
        transfer.setUpload(mail);
        const QString failure = transfer.perform();
        password.fill('\0');
        // toDisplayString() leaves out a password contained in the URL.
        done(failure.isEmpty() ? QString::fromLatin1(kSent)
                               : QStringLiteral("%1: %2").arg(smtp.url.toDisplayString(), failure));
    });
}

} // namespace korvalo::notify
