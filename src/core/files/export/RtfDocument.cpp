#include "files/export/RtfDocument.h"

#include "files/export/ExportText.h"
#include "files/export/SaveBytes.h"

namespace korvalo {

namespace {

// Windows-1252 bytes 0x80 .. 0x9F; the rest of the code page above 0x7F is Latin-1.
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// The 8-bit stand-in for a character, or '?' when the code page has none. Always written as a
// hex escape: some readers skip a whole word after \uN instead of one character.
QByteArray cp1252Fallback(char16_t unit) {
    int byte = '?';
    if (unit >= 0xA0 && unit <= 0xFF)
        byte = unit;
    for (int i = 0; i < 32; ++i)
        if (kCp1252High[i] == unit)
            byte = 0x80 + i;
    return QByteArrayLiteral("\\'") + QByteArray::number(byte, 16).rightJustified(2, '0');
}

void appendParagraph(QByteArray& out, const QString& text) {
    out += rtfText(text);
    out += "\\par\r\n";
}

// A fixed-pitch font keeps the space-aligned table columns under each other.
constexpr char kPrologue[] =
    "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1"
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
        } else {
            // RTF takes the code unit as a signed 16-bit number.
            out += "\\u";
            out += QByteArray::number(static_cast<int16_t>(unit));
            out += cp1252Fallback(unit);
        }
    }
    return out;
}

QByteArray buildRtfDocument(const UserRecord& data, const ExportProgress& progress) {
    const int samples = exportSampleCount(data);
    QByteArray out;
    out.reserve(1024 + samples * 80);
    out += kPrologue;
    reportProgress(progress, 1);
    for (const QString& line : summaryLines(data, MinLabel::WithoutDot))
        appendParagraph(out, line);
    appendParagraph(out, QString());
    appendParagraph(out, tableHeaderLine(data));
    for (int j = 0; j < samples; ++j) {
        appendParagraph(out, tableRowLine(data, j));
        if (const auto percent = rowPercent(j, samples, 1, 99))
            reportProgress(progress, *percent);
    }
    out += "}\r\n";
    return out;
}

bool writeRtfDocument(const UserRecord& data, const QString& path, const ExportProgress& progress) {
    return saveBytes(path, buildRtfDocument(data, progress));
}

} // namespace korvalo
