#include "core/link/DelimitedReader.h"

namespace korvalo {

namespace {
constexpr int kEnd = -1;
constexpr qint64 kChunk = 64 * 1024;

bool isLineEnd(int c) {
    return c == '\r' || c == '\n';
}
} // namespace

DelimitedReader::DelimitedReader(QIODevice& device) : m_device(device) {}

bool DelimitedReader::fill() {
    if (m_consumed >= kMaxInputBytes)
        return false;
    m_buffer = m_device.read(qMin(kChunk, kMaxInputBytes - m_consumed));
    m_pos = 0;
    m_consumed += m_buffer.size();
    return !m_buffer.isEmpty();
}

int DelimitedReader::peek() {
    if (m_pos >= m_buffer.size() && !fill())
        return kEnd;
    return static_cast<unsigned char>(m_buffer[m_pos]);
}

int DelimitedReader::get() {
    const int c = peek();
    if (c != kEnd)
        ++m_pos;
    return c;
}

std::optional<QByteArray> DelimitedReader::next() {
    // Spaces before a field are skipped; line ends are separators, so a blank line is an empty
    // field, the same as two commas in a row.
    while (peek() == ' ')
        get();
    if (peek() == kEnd) {
        if (!m_afterComma)
            return std::nullopt;
        m_afterComma = false;
        return QByteArray(); // "a," at the very end: the last field is empty
    }
    QByteArray field;
    auto append = [&field](int c) {
        if (field.size() < kMaxFieldBytes)
            field.append(static_cast<char>(c));
    };

    if (peek() == '"') {
        get();
        for (int c = get(); c != kEnd && c != '"'; c = get())
            append(c);
        // Anything between the closing quote and the separator is not part of the field.
        while (peek() != kEnd && peek() != ',' && !isLineEnd(peek()))
            get();
    } else {
        while (peek() != kEnd && peek() != ',' && !isLineEnd(peek()))
            append(get());
    }

    // Consume the separator: a comma, or one line end (CR LF counts once).
    const int separator = get();
    m_afterComma = separator == ',';
    if (separator == '\r' && peek() == '\n')
        get();
    return field;
}

} // namespace korvalo
