#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace korvalo {

// Text read from files: UTF-8 when the bytes are valid UTF-8, else the legacy 8-bit code page
// (Windows-1252), so files written by older software keep their degree signs.
QString decodeFileText(const QByteArray& bytes);

// The bytes read as the legacy 8-bit code page (Windows-1252); every byte is a character.
QString decodeCp1252(QByteArrayView bytes);

// The legacy 8-bit code page's (Windows-1252) byte for a UTF-16 code unit; nothing when the
// code page has no such character.
std::optional<unsigned char> encodeCp1252(char16_t unit);

} // namespace korvalo
