/*
 * Wraps one libcurl easy handle from set-up to clean-up. The constructor sets the common options,
 * the caller adds an upload, headers or recipients and its own options through handle(), and
 * perform() then blocks until the transfer ends. libcurl calls back into readUpload() and
 * progress() with the object's address, so the object must stay where it is, and the `stopping`
 * flag, held by reference, must outlive it.
 */
#include "notify/CurlTransfer.h"

#include <cstring>
#include <mutex>

namespace korvalo::notify {

namespace {

// libcurl's global set-up is not thread-safe: done once, before the first transfer.
void initialiseCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

constexpr std::chrono::seconds kConnectTimeout{15};

} // namespace

CurlTransfer::CurlTransfer(const char* protocols, std::chrono::milliseconds timeout,
                           const std::atomic<bool>& stopping)
    : m_stopping(stopping) {
    initialiseCurlOnce();
    m_curl = curl_easy_init();
    curl_easy_setopt(m_curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(m_curl, CURLOPT_ERRORBUFFER, m_error);
    curl_easy_setopt(m_curl, CURLOPT_PROTOCOLS_STR, protocols);
    curl_easy_setopt(m_curl, CURLOPT_CONNECTTIMEOUT_MS,
                     static_cast<long>(std::chrono::milliseconds(kConnectTimeout).count()));
    curl_easy_setopt(m_curl, CURLOPT_TIMEOUT_MS, static_cast<long>(timeout.count()));
    // Without this libcurl leaves the progress callback uncalled, and `stopping` would go
    // unnoticed during a transfer.
    curl_easy_setopt(m_curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(m_curl, CURLOPT_XFERINFOFUNCTION, &CurlTransfer::progress);
    curl_easy_setopt(m_curl, CURLOPT_XFERINFODATA, this);
}

CurlTransfer::~CurlTransfer() {
    // The handle goes first because it still points at both lists.
    curl_easy_cleanup(m_curl);
    curl_slist_free_all(m_headers);
    curl_slist_free_all(m_recipients);
}

void CurlTransfer::setUpload(QByteArray data) {
    m_upload = std::move(data);
    m_uploaded = 0;
    curl_easy_setopt(m_curl, CURLOPT_READFUNCTION, &CurlTransfer::readUpload);
    curl_easy_setopt(m_curl, CURLOPT_READDATA, this);
    curl_easy_setopt(m_curl, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(m_upload.size()));
}

void CurlTransfer::addHeader(const QByteArray& header) {
    m_headers = curl_slist_append(m_headers, header.constData());
}

void CurlTransfer::addRecipient(const QByteArray& address) {
    m_recipients = curl_slist_append(m_recipients, address.constData());
}

QString CurlTransfer::perform() {
    // libcurl keeps the pointer and does not copy the list, so each list is handed over once it is
    // complete.
    if (m_headers != nullptr) {
        curl_easy_setopt(m_curl, CURLOPT_HTTPHEADER, m_headers);
    }
    if (m_recipients != nullptr) {
        curl_easy_setopt(m_curl, CURLOPT_MAIL_RCPT, m_recipients);
    }
    const CURLcode code = curl_easy_perform(m_curl);
    if (code == CURLE_OK) {
        return {};
    }
    if (code == CURLE_ABORTED_BY_CALLBACK) {
        return QStringLiteral("stopped before it finished");
    }
    // The error buffer stays empty when libcurl has no details; the general text for the code
    // stands in.
    const QString words = QString::fromUtf8(m_error).trimmed();
    return words.isEmpty() ? QString::fromUtf8(curl_easy_strerror(code)) : words;
}

size_t CurlTransfer::readUpload(char* buffer, size_t size, size_t count, void* self) {
    auto* transfer = static_cast<CurlTransfer*>(self);
    const qsizetype left = transfer->m_upload.size() - transfer->m_uploaded;
    // With 40000 bytes and room for 16384 a call, the chunks are 16384, 16384 and 7232; the next
    // call returns 0, which ends the upload.
    const qsizetype chunk = std::min<qsizetype>(left, static_cast<qsizetype>(size * count));
    std::memcpy(buffer, transfer->m_upload.constData() + transfer->m_uploaded,
                static_cast<size_t>(chunk));
    transfer->m_uploaded += chunk;
    return static_cast<size_t>(chunk);
}

// A non-zero result makes libcurl abort with CURLE_ABORTED_BY_CALLBACK, which perform() reports as
// stopped.
int CurlTransfer::progress(void* self, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<CurlTransfer*>(self)->m_stopping ? 1 : 0;
}

} // namespace korvalo::notify
