#pragma once

#include <QString>

namespace korvalo {

// The file actually read or written for a chosen name: the file-name part (after the last '/')
// is cut before its first '.', a dot in a folder name is no cut point. The caller appends the
// extension (".vrd", ".txt", ...).
QString StripExtension(const QString& chosenPath);

} // namespace korvalo
