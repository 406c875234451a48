#pragma once

// What the monitor's alarm engine tells the delivery code, and what the delivery code reports
// back. The engine decides when an alarm is raised, acknowledged and cleared; the delivery code
// decides whom to tell, when to repeat, escalate and retry.

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>

namespace korvalo::monitor {

enum class AlarmKind { Level, Silent, BatteryLow, ArchiveNotWritten, JournalNotWritten };

// "level", "silent", "battery", "archive", "journal": the kind as stored and as JSON.
inline QString alarmKindKey(AlarmKind kind) {
    switch (kind) {
    case AlarmKind::Level:
        return QStringLiteral("level");
    case AlarmKind::Silent:
        return QStringLiteral("silent");
    case AlarmKind::BatteryLow:
        return QStringLiteral("battery");
    case AlarmKind::ArchiveNotWritten:
        return QStringLiteral("archive");
    case AlarmKind::JournalNotWritten:
        return QStringLiteral("journal");
    }
    return {};
}

enum class NoticeState { Raised, Repeated, Escalated, Cleared };

// "raised", "repeated", "escalated", "cleared" (KORVALO_ALARM_STATE and the webhook's state).
inline QString noticeStateKey(NoticeState state) {
    switch (state) {
    case NoticeState::Raised:
        return QStringLiteral("raised");
    case NoticeState::Repeated:
        return QStringLiteral("repeated");
    case NoticeState::Escalated:
        return QStringLiteral("escalated");
    case NoticeState::Cleared:
        return QStringLiteral("cleared");
    }
    return {};
}

struct AlarmNotice {
    qint64 id = 0;
    AlarmKind kind = AlarmKind::Level;
    QString recorder;            // the recorder section's title, "Cold room 3"
    int channel = 0;             // 1 .. 4; 0 for the recorder-wide kinds
    QString level;               // "high2", "high1", "low1", "low2"; empty for other kinds
    QString levelTitle;          // "High 1"; empty for other kinds
    std::optional<double> limit; // in the stored unit
    std::optional<double> value; // the value that raised it
    QString unit;                // "°C" or "%RH"; empty for other kinds
    QDateTime raisedAt;          // local time
    QStringList groups;          // the recorder's notify= groups
};

// One delivery attempt, for the notifications table and the audit log.
struct DeliveryAttempt {
    qint64 alarmId = 0;
    QString channel; // "email", "command", "webhook", "desktop"
    QString target;  // the address, program, URL or "session bus"
    QDateTime time;
    QString outcome; // "sent", or what failed
};

class DeliveryLog {
public:
    virtual ~DeliveryLog() = default;
    virtual void recordAttempt(const DeliveryAttempt& attempt) = 0;
};

// Acknowledges an open alarm from outside the engine (the desktop notification's action).
class AlarmAcknowledger {
public:
    virtual ~AlarmAcknowledger() = default;
    // False when no open alarm has this id.
    virtual bool acknowledge(qint64 alarmId, const QString& login, const QString& note) = 0;
};

class AlarmDelivery {
public:
    virtual ~AlarmDelivery() = default;
    // The engine raised or cleared an alarm (state Raised or Cleared only).
    virtual void deliver(const AlarmNotice& notice, NoticeState state) = 0;
    // An open alarm found at start (raised before a restart): repeats and escalation go on
    // from lastNotified without a new "raised" message.
    virtual void resume(const AlarmNotice& notice, bool acknowledged, QDateTime lastNotified) = 0;
    // The alarm was acknowledged: no more repeats or escalation.
    virtual void acknowledged(qint64 alarmId) = 0;
    // Called at least once a second by the monitor's loop: sends what is due by the clock
    // (repeats, escalation, retries).
    virtual void tick() = 0;
};

} // namespace korvalo::monitor
