#pragma once

#include <QByteArray>
#include <QString>

namespace korvalo {

// Writes bytes to path through a temporary file renamed over the target once complete, so a
// failed export never leaves half a file or destroys the old one. False on any error.
bool saveBytes(const QString& path, const QByteArray& bytes);

} // namespace korvalo
