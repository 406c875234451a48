#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringView>
#include <QTime>

#include <optional>

namespace korvalo {

// The default text form of a date-time value on this platform: "YYYY-MM-DD HH:MM:SS", every part
// zero-padded, so that such texts sort and compare like the recorder's time stamps.
QString dateTimeText(const QDateTime& value);

// The same form as a Qt display format, for an editor that shows it.
QString dateTimeTextFormat();

// The six numbers of a time text, as written: no time zone, so a reading that the local clock
// skips on a daylight-saving night is still a reading.
struct DateTimeFields {
    int year = 0;
    int month = 0;
    int day = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;

    QDate date() const { return {year, month, day}; }
    QTime time() const { return {hour, minute, second}; }
    // The reading on the local clock; invalid where that clock skips it.
    QDateTime localDateTime() const { return {date(), time()}; }
};

// Reads exactly "YYYY-MM-DD HH:MM:SS": 19 characters, ASCII digits, the separators in their
// places, a calendar date of the years 1 to 9999, hours 00 to 23, minutes and seconds 00 to 59.
// Anything else (spaces around it too) gives nothing. Allocates nothing.
std::optional<DateTimeFields> parseDateTimeText(QStringView text);
// The text form of the six numbers (the inverse of parseDateTimeText).
QString dateTimeText(const DateTimeFields& fields);

// The form file names take, "YYYY-MM-DD HH-MM-SS": colons are not allowed in every file system.
QString fileNameTimeText(const QDateTime& value);
QString fileNameTimeText(const DateTimeFields& fields);

} // namespace korvalo
