/*
 * Hashes records with OpenSSL's SHA-256, from a whole dataset or from a stream handed in record by
 * record. In the stream, add encodes records into m_pending, flush passes them to the digest
 * context, and hex passes on the rest and closes it.
 */
#include "core/archive/DatasetDigest.h"

#include "core/archive/ArchiveRecords.h"

#include <openssl/evp.h>

#include <array>

namespace korvalo {

namespace {

// Lines are hashed in blocks of this size: few calls, little memory.
constexpr qsizetype kBlockBytes = 64 * 1024;

} // namespace

QString datasetSha256(const DatasetView& dataset) {
    return recordsDigest(datasetRecords(dataset));
}

struct RecordsSha256::Context {
    EVP_MD_CTX* md = EVP_MD_CTX_new();
    ~Context() { EVP_MD_CTX_free(md); }
    Context() = default;
    Context(const Context&) = delete;
    Context& operator=(const Context&) = delete;
};

RecordsSha256::RecordsSha256() : m_context(std::make_unique<Context>()) {
    EVP_DigestInit_ex(m_context->md, EVP_sha256(), nullptr);
}

RecordsSha256::~RecordsSha256() = default;

void RecordsSha256::add(const QString& time, int channel, float value) {
    addUtf8(time.toUtf8(), channel, value);
}

void RecordsSha256::addUtf8(QByteArrayView time, int channel, float value) {
    appendRecord(m_pending, time, channel, value);
    // The size is tested after appending, so a block may slightly exceed 64 KiB. Where the blocks
    // are cut does not affect the digest.
    if (m_pending.size() >= kBlockBytes)
        flush();
}

void RecordsSha256::flush() {
    EVP_DigestUpdate(m_context->md, m_pending.constData(), static_cast<size_t>(m_pending.size()));
    m_pending.clear();
}

QString RecordsSha256::hex() {
    // Records still waiting below the block size must go in before the digest is finalised.
    flush();
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned int length = 0;
    EVP_DigestFinal_ex(m_context->md, digest.data(), &length);
    return QString::fromLatin1(
        QByteArray(reinterpret_cast<const char*>(digest.data()), static_cast<qsizetype>(length))
            .toHex());
}

} // namespace korvalo
