#pragma once

// The lines of a data file read from a device one at a time, decoded, without holding the rest
// of the file, so that the reader can refuse a count that is too large before the samples
// after it are read.

#include <QByteArray>
#include <QByteArrayView>
#include <QIODevice>
#include <QString>
#include <QStringDecoder>

#include <optional>

namespace korvalo {

// CR LF, LF and a lone CR all end a line; a final line end does not start another (empty)
// line. Texts are UTF-8 only when all of the file is, so with Codec::Utf8 a line that is not
// ends the reading (notUtf8()) and the caller reads the file again as Codec::Cp1252, the legacy
// code page. More than kDataFileMaxBytes read ends it too (tooLarge()).
class DataFileLines {
public:
    enum class Codec { Utf8, Cp1252 };

    DataFileLines(QIODevice& device, Codec codec) : m_device(device), m_codec(codec) {}

    // The next line without its line end, valid until the next call; null at the end, past the
    // size limit or at a line that is not UTF-8.
    const QString* next();
    // Reads the lines that are left; true when every one of them decodes.
    bool restDecodes();

    int line() const { return m_line; } // 1-based number of the line last returned
    bool notUtf8() const { return m_notUtf8; }
    bool tooLarge() const { return m_tooLarge; }

private:
    std::optional<QByteArrayView> nextBytes();
    bool readMore();

    QIODevice& m_device;
    Codec m_codec;
    QStringDecoder m_firstUtf8{QStringDecoder::Utf8, QStringDecoder::Flag::Stateless};
    QStringDecoder m_laterUtf8{QStringDecoder::Utf8, QStringDecoder::Flag::Stateless |
                                                         QStringDecoder::Flag::ConvertInitialBom};
    QString m_text;      // the line last returned, its storage kept from line to line
    QByteArray m_buffer; // bytes read and not yet returned start at m_pos
    qsizetype m_pos = 0;
    qsizetype m_scanned = 0; // bytes after m_pos already searched for a line end
    qint64 m_bytesRead = 0;
    bool m_atEnd = false;
    int m_line = 0;
    bool m_notUtf8 = false;
    bool m_tooLarge = false;
};

} // namespace korvalo
