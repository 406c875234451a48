#pragma once

// The monitor's alarms as the archive keeps them: one row each in `alarms`, changed when it is
// acknowledged or cleared, every change an audit entry of kind "alarm" holding the whole row;
// and one row in `notifications` per delivery attempt.

#include <QDateTime>
#include <QJsonObject>
#include <QString>

#include <optional>

namespace korvalo {

struct AlarmRow {
    qint64 id = 0;
    QString recorder;            // the monitor's name of the recorder
    int channel = 0;             // 1 .. 4; 0 for the recorder-wide kinds
    QString level;               // "high1", ...; empty for other kinds
    QString kind;                // "level", "silent", "battery", "archive", "journal"
    std::optional<double> value; // the value that raised it
    QDateTime raisedAt;
    QDateTime acknowledgedAt; // invalid while not acknowledged
    QString acknowledgedBy;
    QString note;
    QDateTime clearedAt; // invalid while open
    // Not a column: the newest delivery attempt, invalid when there was none.
    QDateTime lastNotified;

    bool open() const { return !clearedAt.isValid(); }
    bool acknowledged() const { return acknowledgedAt.isValid(); }
};

struct NotificationRow {
    qint64 alarm = 0;
    QString channel; // "email", "command", "webhook", "desktop"
    QString target;
    QDateTime time;
    QString outcome; // "sent", or what failed
};

enum class AlarmAcknowledgement { Done, NotOpen, Failed };

// "open", "acknowledged" or "cleared".
QString alarmStateKey(const AlarmRow& row);

// An alarm's time as stored: local time with its offset, "2027-01-03T02:14:00+01:00".
QString alarmTimeText(const QDateTime& time);
QDateTime alarmTimeFromText(const QString& text);

// The row as an audit entry and the JSON of `korvalo-cli alarms list` hold it (without
// lastNotified); absent times and values are null.
QJsonObject alarmRowJson(const AlarmRow& row);

} // namespace korvalo
