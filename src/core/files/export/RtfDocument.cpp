#include "core/files/export/RtfDocument.h"

#include "core/files/TextCodec.h"
#include "core/files/export/ExportText.h"

namespace korvalo {

namespace {

// A character of the document's code page is written as its byte, as word processors write it
// (readers that ignore \uc would show both forms); any other as \uN followed by '?' for readers
// without Unicode. Bytes are hex escapes so that \uc1 skips exactly one of them.
QByteArray hexEscape(unsigned char byte) {
    return QByteArrayLiteral("\\'") + QByteArray::number(byte, 16).rightJustified(2, '0');
}

void appendParagraph(QByteArray& out, const QString& text) {
    out += rtfText(text);
    out += "\\par\r\n";
}

// A fixed-pitch font keeps the space-aligned table columns under each other.
constexpr char kPrologue[] = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1"
                             "{\\fonttbl{\\f0\\fmodern\\fcharset0 Courier New;}}"
                             "\\pard\\plain\\f0\\fs20\r\n";

} // namespace

QByteArray rtfText(const QString& text) {
    QByteArray out;
    out.reserve(text.size() + 8);
    for (const QChar ch : text) {
        const char16_t unit = ch.unicode();
        if (unit == u'\\' || unit == u'{' || unit == u'}') {
            out += '\\';
            out += static_cast<char>(unit);
        } else if (unit == u'\t') {
            out += "\\tab ";
        } else if (unit < 0x20) {
            out += ' '; // no other control character belongs in a paragraph
        } else if (unit < 0x80) {
            out += static_cast<char>(unit);
        } else if (const std::optional<unsigned char> byte = encodeCp1252(unit)) {
            out += hexEscape(*byte);
        } else {
            // RTF takes the code unit as a signed 16-bit number.
            out += "\\u";
            out += QByteArray::number(static_cast<int16_t>(unit));
            out += hexEscape('?');
        }
    }
    return out;
}

QByteArray buildRtfDocument(const UserRecord& data, const ExportProgress& progress,
                            const OutputStamp& stamp) {
    const int samples = exportSampleCount(data);
    QByteArray out;
    // A row: its number, the time, then seven blanks and up to eight characters per value.
    out.reserve(1024 + qsizetype(samples) * (48 + 15 * exportChannelCount(data)));
    out += kPrologue;
    reportProgress(progress, 1);
    for (const QString& line : summaryLines(data, MinLabel::WithoutDot))
        appendParagraph(out, line);
    appendParagraph(out, QString());
    appendParagraph(out, tableHeaderLine(data));
    for (int j = 0; j < samples; ++j) {
        appendTableRow(out, data, j,
                       [](QByteArray& bytes, const QString& text) { bytes += rtfText(text); });
        out += "\\par\r\n";
        if (const auto percent = rowPercent(j, samples, 1, 99))
            reportProgress(progress, *percent);
    }
    for (const QString& line : outputStampLines(stamp))
        appendParagraph(out, line);
    out += "}\r\n";
    return out;
}

FileWriteResult writeRtfDocument(const UserRecord& data, const QString& path,
                                 const ExportProgress& progress, const OutputStamp& stamp) {
    return writeFileAtomically(path, buildRtfDocument(data, progress, stamp));
}

} // namespace korvalo
