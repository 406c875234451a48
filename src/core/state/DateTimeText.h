#pragma once

#include <QDateTime>
#include <QString>

namespace korvalo {

// The default text form of a date-time value on this platform: "YYYY-MM-DD HH:MM:SS", every part
// zero-padded, so that such texts sort and compare like the recorder's time stamps.
QString dateTimeText(const QDateTime& value);

} // namespace korvalo
