#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

namespace korvalo::history {

// Reads a sample's time text as a date-time: the recorder's "YYYY-MM-DD HH:MM:SS" and the
// looser forms a hand-edited data file may hold (unpadded fields, "/" between date parts, no
// seconds, date only). The result has no time zone, so differences are plain clock arithmetic.
std::optional<QDateTime> parseTimeText(const QString& text);

} // namespace korvalo::history
