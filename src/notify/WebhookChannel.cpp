/*
 * Posts an alarm as JSON to the address in the message's target. The JSON is built on the caller's
 * thread; the request runs on the worker's, where done receives kSent or a failure text.
 */
#include "notify/WebhookChannel.h"

#include "notify/AlarmMessage.h"
#include "notify/CurlTransfer.h"

namespace korvalo::notify {

void WebhookChannel::send(const OutgoingMessage& message, Done done) {
    const QByteArray json = alarmJson(message.notice, message.state);
    m_worker.post([url = message.target.text, json,
                   done = std::move(done)](const std::atomic<bool>& stopping) {
        CurlTransfer transfer("http,https", kWebhookTimeout, stopping);
        CURL* curl = transfer.handle();
        const QByteArray address = url.toUtf8();
        curl_easy_setopt(curl, CURLOPT_URL, address.constData());
        curl_easy_setopt(curl, CURLOPT_POST, 1L);
        // libcurl does not copy this buffer, so json must live until perform() returns; the job's
        // capture keeps it.
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, json.constData());
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(json.size()));
        transfer.addHeader("Content-Type: application/json");
        transfer.addHeader("User-Agent: korvalo-monitor/" KORVALO_VERSION_TEXT);
        const QString failure = transfer.perform();
        if (!failure.isEmpty()) {
            done(QStringLiteral("%1: %2").arg(url, failure));
            return;
        }
        // A completed transfer may still carry an HTTP error, so the status decides: 204 counts as
        // sent, 404 does not.
        long status = 0;
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
        if (status < 200 || status > 299) {
            done(QStringLiteral("%1: HTTP status %2").arg(url).arg(status));
            return;
        }
        done(QString::fromLatin1(kSent));
    });
}

} // namespace korvalo::notify
