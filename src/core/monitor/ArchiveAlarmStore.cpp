/*
 * Passes the alarm engine's changes and the delivery attempts on to the archive. Each method calls
 * ready() before it touches the archive, so a lost connection is tried again once per call and
 * never in a loop here. If it cannot be opened, the caller gets the method's own failure value:
 * nullopt, Failed or false.
 */
#include "core/monitor/ArchiveAlarmStore.h"

#include "core/monitor/MonitorLogging.h"

namespace korvalo::monitor {

bool ArchiveAlarmStore::ready() {
    if (m_archive.state() == ArchiveState::Ready)
        return true;
    return m_archive.open();
}

std::optional<qint64> ArchiveAlarmStore::raise(const AlarmRow& row) {
    if (!ready())
        return std::nullopt;
    const auto id = m_archive.raiseAlarm(row);
    if (!id)
        qCWarning(monitorLog, "alarm not stored: %s", qUtf8Printable(m_archive.errorText()));
    return id;
}

AlarmAcknowledgement ArchiveAlarmStore::acknowledge(qint64 id, const QString& login,
                                                    const QString& note, const QDateTime& at) {
    if (!ready())
        return AlarmAcknowledgement::Failed;
    return m_archive.acknowledgeAlarm(id, login, note, at);
}

bool ArchiveAlarmStore::clear(qint64 id, const QDateTime& at) {
    return ready() && m_archive.clearAlarm(id, at);
}

std::optional<std::vector<AlarmRow>> ArchiveAlarmStore::openAlarms() {
    if (!ready())
        return std::nullopt;
    return m_archive.alarms(true);
}

void ArchiveAlarmStore::recordAttempt(const DeliveryAttempt& attempt) {
    // Logged before the id check below, so that a failed delivery is reported even for an alarm
    // that was never stored.
    if (attempt.outcome != QStringLiteral("sent"))
        qCWarning(monitorLog, "alarm %lld: %s to %s failed: %s",
                  static_cast<long long>(attempt.alarmId), qUtf8Printable(attempt.channel),
                  qUtf8Printable(attempt.target), qUtf8Printable(attempt.outcome));
    if (attempt.alarmId <= 0)
        return; // an alarm the archive could not take has no row to point at
    // Nothing is returned to the sender: an attempt that cannot be stored leaves only this
    // warning.
    if (!ready() || !m_archive.recordNotification({attempt.alarmId, attempt.channel, attempt.target,
                                                   attempt.time, attempt.outcome}))
        qCWarning(monitorLog, "delivery attempt not stored: %s",
                  qUtf8Printable(m_archive.errorText()));
}

} // namespace korvalo::monitor
