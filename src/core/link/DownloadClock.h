#pragma once

#include <QDateTime>
#include <QString>

namespace korvalo {

// Recorder times are wall-clock readings with no time zone: they are held as UTC date-times so
// that adding seconds is plain calendar arithmetic, never shifted by a daylight-saving change.
QDateTime recorderClock(int year, int month, int day, int hour, int minute, int second);
// The local wall clock now, as such a reading.
QDateTime recorderClockNow();
// A local date-time's wall-clock reading.
QDateTime recorderClockFromLocal(const QDateTime& local);
// Adds seconds that need not be whole; the fraction is rounded, halves to even.
QDateTime addRecorderSeconds(const QDateTime& base, double seconds);
// "YYYY-MM-DD HH:MM:SS"; empty for an invalid reading.
QString recorderTimeText(const QDateTime& value);

} // namespace korvalo
