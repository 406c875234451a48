#pragma once

// The delivery's schedule: whom an alarm goes to, when it repeats and escalates, and the retries
// of what failed (1, 2, 4 … 15 minutes apart). Each attempt goes to the DeliveryLog when its
// outcome is known. Every time is the monitor's clock; tick() sends what has come due.

#include "core/monitor/AlarmNotice.h"
#include "core/monitor/MonitorClock.h"
#include "core/monitor/NotifySettings.h"
#include "notify/DeliveryChannel.h"

#include <QDateTime>

#include <chrono>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <vector>

namespace korvalo::notify {

// How long after its `failures`-th failure a message is tried again.
std::chrono::minutes retryDelay(int failures);

class DeliveryScheduler final : public monitor::AlarmDelivery {
public:
    DeliveryScheduler(monitor::NotifySettings settings, monitor::MonitorClock& clock,
                      monitor::DeliveryLog& log, monitor::AlarmAcknowledger* acknowledger);
    ~DeliveryScheduler() override;
    DeliveryScheduler(const DeliveryScheduler&) = delete;
    DeliveryScheduler& operator=(const DeliveryScheduler&) = delete;

    // The channel that sends the targets of kind `channel` ("email", …).
    void setChannel(const QString& channel, std::unique_ptr<DeliveryChannel> sender);

    void deliver(const monitor::AlarmNotice& notice, monitor::NoticeState state) override;
    void resume(const monitor::AlarmNotice& notice, bool acknowledged,
                QDateTime lastNotified) override;
    void acknowledged(qint64 alarmId) override;
    void tick() override;

    // The user acknowledged from a notification: through the acknowledger, then as acknowledged.
    void acknowledgeFromDesktop(qint64 alarmId);

private:
    struct GroupSchedule {
        QString group;
        QDateTime nextRepeat; // invalid: not repeated
        QDateTime escalateAt; // invalid: no escalation (or it has happened)
    };
    struct AlarmTrack {
        monitor::AlarmNotice notice;
        bool acknowledged = false;
        std::vector<GroupSchedule> groups; // the recorder's, then the escalation's
    };
    struct PendingSend {
        monitor::AlarmNotice notice;
        monitor::NoticeState state = monitor::NoticeState::Raised;
        DeliveryTarget target;
        int failures = 0;
        QDateTime due;
        QDateTime started;
        bool inFlight = false;
    };
    struct Outcome {
        quint64 send = 0;
        QString text;
    };

    GroupSchedule scheduleOf(const QString& groupName, const QDateTime& from) const;
    std::vector<DeliveryTarget> targetsOf(const QStringList& groupNames) const;
    QStringList groupNamesOf(const AlarmTrack& track) const;
    void queue(const monitor::AlarmNotice& notice, monitor::NoticeState state,
               const QStringList& groupNames);
    void escalate(AlarmTrack& track, std::size_t index, const QDateTime& now, bool send);
    void collectOutcomes();
    void startDue();

    monitor::NotifySettings m_settings;
    monitor::MonitorClock& m_clock;
    monitor::DeliveryLog& m_log;
    monitor::AlarmAcknowledger* m_acknowledger;
    std::map<qint64, AlarmTrack> m_alarms;
    std::set<qint64> m_cleared; // a clearing told twice is sent once
    std::map<quint64, PendingSend> m_sends;
    quint64 m_nextSend = 1;
    std::mutex m_outcomesMutex;
    std::deque<Outcome> m_outcomes; // filled by the channels, from any thread
    // Last: the channels' workers stop before the outcomes they report to go.
    std::map<QString, std::unique_ptr<DeliveryChannel>> m_channels;
};

} // namespace korvalo::notify
