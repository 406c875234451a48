#pragma once

// One libcurl transfer with what every channel wants of it: no signals (it runs on a worker
// thread), a connect and a total timeout, the protocols it may use, an early stop when the
// worker is destroyed, and the words of what failed.

#include <QByteArray>
#include <QString>

#include <atomic>
#include <chrono>

#include <curl/curl.h>

namespace korvalo::notify {

class CurlTransfer {
public:
    CurlTransfer(const char* protocols, std::chrono::milliseconds timeout,
                 const std::atomic<bool>& stopping);
    ~CurlTransfer();
    CurlTransfer(const CurlTransfer&) = delete;
    CurlTransfer& operator=(const CurlTransfer&) = delete;

    CURL* handle() const { return m_curl; }
    // Sends `data` as the upload (a mail) or as the request body (CURLOPT_UPLOAD decides).
    void setUpload(QByteArray data);
    // A request header ("Content-Type: application/json").
    void addHeader(const QByteArray& header);
    // A mail recipient (RCPT TO).
    void addRecipient(const QByteArray& address);

    // Empty when the transfer went through, else curl's words for what failed.
    QString perform();

private:
    static size_t readUpload(char* buffer, size_t size, size_t count, void* self);
    static int progress(void* self, curl_off_t, curl_off_t, curl_off_t, curl_off_t);

    CURL* m_curl = nullptr;
    const std::atomic<bool>& m_stopping;
    curl_slist* m_headers = nullptr;
    curl_slist* m_recipients = nullptr;
    QByteArray m_upload;
    qsizetype m_uploaded = 0;
    char m_error[CURL_ERROR_SIZE] = {};
};

} // namespace korvalo::notify
