#pragma once

#include <QByteArray>
#include <QString>

namespace korvalo {

// Text read from files: UTF-8 when the bytes are valid UTF-8, else the legacy 8-bit code page
// (Windows-1252), so files written by older software keep their degree signs.
QString decodeFileText(const QByteArray& bytes);

// True when the bytes are valid UTF-8.
bool isValidUtf8(const QByteArray& bytes);

} // namespace korvalo
