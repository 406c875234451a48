#pragma once

#include <QByteArray>
#include <QIODevice>

#include <optional>

namespace korvalo {

// Reads fields of the comma-delimited text format one at a time: fields are separated by commas
// or line ends (CR LF, LF or CR); spaces before a field are skipped; a field that starts with a
// double quote runs to the next double quote (whatever follows the closing quote up to the next
// separator is dropped); any other field runs to the next comma or line end. A blank line is an
// empty field, and so is the gap after a comma just before a line end or the end of the input.
//
// Reading is bounded so that a huge or binary file cannot exhaust memory: each field keeps at
// most kMaxFieldBytes, and no more than kMaxInputBytes are examined in all.
class DelimitedReader {
public:
    static constexpr qsizetype kMaxFieldBytes = 4096;
    static constexpr qint64 kMaxInputBytes = 16 * 1024 * 1024;

    explicit DelimitedReader(QIODevice& device);

    // The next field's raw bytes, or nothing at the end of the input.
    std::optional<QByteArray> next();

private:
    int peek();
    int get();
    bool fill();

    QIODevice& m_device;
    QByteArray m_buffer;
    qsizetype m_pos = 0;
    qint64 m_consumed = 0;
    bool m_afterComma = false;
};

} // namespace korvalo
