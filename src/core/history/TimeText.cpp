/*
 * Parses a sample's time text with one pattern and checks the result as a real date and time.
 */
#include "core/history/TimeText.h"

#include <QRegularExpression>
#include <QTimeZone>

namespace korvalo::history {

std::optional<QDateTime> parseTimeText(const QString& text) {
    static const QRegularExpression pattern(QStringLiteral(
        R"(^\s*(\d{4})[-/](\d{1,2})[-/](\d{1,2})(?:[ T]+(\d{1,2}):(\d{1,2})(?::(\d{1,2}))?)?\s*$)"));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    const QDate date(match.captured(1).toInt(), match.captured(2).toInt(),
                     match.captured(3).toInt());
    // Without a time part the text means midnight. When only the seconds are missing, their empty
    // capture converts to 0.
    const QTime time = match.captured(4).isEmpty()
                           ? QTime(0, 0)
                           : QTime(match.captured(4).toInt(), match.captured(5).toInt(),
                                   match.captured(6).toInt());
    // The pattern checks digits only, so a month of 13 or an hour of 25 is turned away here.
    if (!date.isValid() || !time.isValid())
        return std::nullopt;
    return QDateTime(date, time, QTimeZone::utc());
}

} // namespace korvalo::history
