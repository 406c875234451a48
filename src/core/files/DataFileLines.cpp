#include "core/files/DataFileLines.h"

#include "core/files/DataFile.h"
#include "core/files/TextCodec.h"

#include <algorithm>

namespace korvalo {

namespace {

constexpr qsizetype kReadChunk = 64 * 1024;

bool isAscii(QByteArrayView bytes) {
    return std::all_of(bytes.begin(), bytes.end(),
                       [](char c) { return (static_cast<unsigned char>(c) & 0x80) == 0; });
}

} // namespace

const QString* DataFileLines::next() {
    const std::optional<QByteArrayView> bytes = nextBytes();
    if (!bytes)
        return nullptr;
    // Most lines are ASCII, which reads the same in both codecs.
    if (isAscii(*bytes)) {
        m_text.resize(bytes->size());
        std::copy(bytes->begin(), bytes->end(), m_text.begin());
        return &m_text;
    }
    if (m_codec == Codec::Cp1252) {
        m_text = decodeCp1252(*bytes);
        return &m_text;
    }
    // Only the file's first line may begin with a byte order mark, which is dropped.
    QStringDecoder& decoder = m_line == 1 ? m_firstUtf8 : m_laterUtf8;
    m_text = decoder.decode(*bytes);
    if (decoder.hasError()) {
        m_notUtf8 = true;
        return nullptr;
    }
    return &m_text;
}

bool DataFileLines::restDecodes() {
    while (next()) {
    }
    return !m_notUtf8 && !m_tooLarge;
}

std::optional<QByteArrayView> DataFileLines::nextBytes() {
    if (m_notUtf8 || m_tooLarge)
        return std::nullopt;
    for (;;) {
        const char* start = m_buffer.constData() + m_pos;
        const qsizetype available = m_buffer.size() - m_pos;
        qsizetype end = m_scanned;
        while (end < available && start[end] != '\n' && start[end] != '\r')
            ++end;
        m_scanned = end;
        // A CR last in the buffer may be the first half of CR LF: read on before deciding.
        const bool lineEnds = end < available && (start[end] == '\n' || end + 1 < available);
        if (lineEnds || (m_atEnd && end < available)) {
            const bool crlf = start[end] == '\r' && end + 1 < available && start[end + 1] == '\n';
            m_pos += end + (crlf ? 2 : 1);
            m_scanned = 0;
            ++m_line;
            return QByteArrayView(start, end);
        }
        if (m_atEnd) {
            if (available == 0)
                return std::nullopt;
            // The last line, without a line end.
            m_pos = m_buffer.size();
            m_scanned = 0;
            ++m_line;
            return QByteArrayView(start, available);
        }
        if (!readMore())
            return std::nullopt;
    }
}

bool DataFileLines::readMore() {
    // What was returned is no longer needed: the partial line moves to the front.
    m_buffer.remove(0, m_pos);
    m_pos = 0;
    const qsizetype kept = m_buffer.size();
    m_buffer.resize(kept + kReadChunk);
    const qint64 got = m_device.read(m_buffer.data() + kept, kReadChunk);
    m_buffer.resize(kept + std::max<qint64>(got, 0));
    if (got <= 0)
        m_atEnd = true;
    m_bytesRead += std::max<qint64>(got, 0);
    if (m_bytesRead > kDataFileMaxBytes) {
        m_tooLarge = true;
        return false;
    }
    return true;
}

} // namespace korvalo
