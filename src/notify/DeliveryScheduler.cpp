/*
 * Turns alarm events into messages per target and follows each until it is sent or given up.
 * deliver(), resume() and acknowledged() update the alarm tracks; queue() expands groups into
 * entries of m_sends, and startDue() hands those that are due to their channels. Channels answer
 * from any thread, so their outcomes only go into a locked queue, and the next tick() applies them
 * to m_sends. That leaves the mutex guarding m_outcomes alone: the other state has no lock and
 * relies on its callers not overlapping.
 */
#include "notify/DeliveryScheduler.h"

#include "notify/NotifyLogging.h"

#include <pwd.h>
#include <unistd.h>

#include <algorithm>

namespace korvalo::notify {

using monitor::AlarmNotice;
using monitor::NoticeState;

namespace {

constexpr std::chrono::minutes kLongestRetryDelay{15};
constexpr qint64 kSecondsPerMinute = 60;

QDateTime minutesAfter(const QDateTime& time, int minutes) {
    return time.addSecs(minutes * kSecondsPerMinute);
}

// Who acknowledges from the desktop: the user the monitor runs as.
QString loginName() {
    // Looked up by the effective user id; the USER variable serves only when the user database has
    // no entry.
    if (const passwd* entry = getpwuid(geteuid()); entry != nullptr && entry->pw_name != nullptr) {
        return QString::fromLocal8Bit(entry->pw_name);
    }
    return qEnvironmentVariable("USER");
}

} // namespace

// Doubles from one minute: failures 1 to 4 give 1, 2, 4 and 8 minutes, and from the fifth on it is
// 15. The early return for more than 4 also keeps the shift small however many failures there have
// been.
std::chrono::minutes retryDelay(int failures) {
    if (failures <= 0) {
        return std::chrono::minutes(0);
    }
    if (failures > 4) {
        return kLongestRetryDelay;
    }
    return std::min(std::chrono::minutes(1 << (failures - 1)), kLongestRetryDelay);
}

DeliveryScheduler::DeliveryScheduler(monitor::NotifySettings settings, monitor::MonitorClock& clock,
                                     monitor::DeliveryLog& log,
                                     monitor::AlarmAcknowledger* acknowledger)
    : m_settings(std::move(settings)), m_clock(clock), m_log(log), m_acknowledger(acknowledger) {}

DeliveryScheduler::~DeliveryScheduler() = default;

void DeliveryScheduler::setChannel(const QString& channel,
                                   std::unique_ptr<DeliveryChannel> sender) {
    m_channels[channel] = std::move(sender);
}

// Counts both times from `from`. A group missing from the settings still gets an entry, with both
// times invalid, so its name stays in the track but nothing ever comes due for it.
DeliveryScheduler::GroupSchedule DeliveryScheduler::scheduleOf(const QString& groupName,
                                                               const QDateTime& from) const {
    GroupSchedule schedule{groupName, {}, {}};
    const monitor::NotifyGroup* group = m_settings.group(groupName);
    if (group == nullptr) {
        return schedule;
    }
    if (group->repeatMinutes > 0) {
        schedule.nextRepeat = minutesAfter(from, group->repeatMinutes);
    }
    if (group->escalateAfterMinutes && !group->escalateTo.isEmpty()) {
        schedule.escalateAt = minutesAfter(from, *group->escalateAfterMinutes);
    }
    return schedule;
}

// Merges the targets of several groups, keeping first-seen order. Targets are equal when channel
// and text match, so an address listed in two groups gets one message.
std::vector<DeliveryTarget> DeliveryScheduler::targetsOf(const QStringList& groupNames) const {
    std::vector<DeliveryTarget> targets;
    const auto add = [&targets](DeliveryTarget target) {
        if (std::find(targets.begin(), targets.end(), target) == targets.end()) {
            targets.push_back(std::move(target));
        }
    };
    for (const QString& name : groupNames) {
        const monitor::NotifyGroup* group = m_settings.group(name);
        if (group == nullptr) {
            continue;
        }
        for (const QString& address : group->emails) {
            add({QStringLiteral("email"), address, {}});
        }
        if (!group->command.isEmpty()) {
            // The joined text serves for comparing and logging; the program is started from the
            // separate list, so arguments containing spaces stay whole.
            add({QStringLiteral("command"), group->command.join(QLatin1Char(' ')), group->command});
        }
        if (!group->webhook.isEmpty()) {
            add({QStringLiteral("webhook"), group->webhook.toString(), {}});
        }
        if (group->desktop) {
            add({QStringLiteral("desktop"), QStringLiteral("session bus"), {}});
        }
    }
    return targets;
}

QStringList DeliveryScheduler::groupNamesOf(const AlarmTrack& track) const {
    QStringList names;
    for (const GroupSchedule& schedule : track.groups) {
        names << schedule.group;
    }
    return names;
}

// Adds one send per target, due at once. An entry already in flight cannot be withdrawn and stays
// beside the new one; should it fail, collectOutcomes() sees the other entry and drops it.
void DeliveryScheduler::queue(const AlarmNotice& notice, NoticeState state,
                              const QStringList& groupNames) {
    const QDateTime now = m_clock.now();
    for (DeliveryTarget& target : targetsOf(groupNames)) {
        // A newer message to the same target replaces one still waiting for its retry.
        std::erase_if(m_sends, [&](const auto& entry) {
            const PendingSend& waiting = entry.second;
            return !waiting.inFlight && waiting.notice.id == notice.id && waiting.target == target;
        });
        PendingSend send;
        send.notice = notice;
        send.state = state;
        // Moved only here, since the comparison above still needs the target.
        send.target = std::move(target);
        send.due = now;
        // Growing ids make the map iterate in the order of queueing, and an id is never reused, so
        // a late outcome cannot hit another send.
        m_sends.emplace(m_nextSend++, std::move(send));
    }
}

void DeliveryScheduler::deliver(const AlarmNotice& notice, NoticeState state) {
    if (state == NoticeState::Cleared) {
        // The id stays in the set, so a later raise or resumed deliver() call with the same id is
        // ignored as well.
        if (!m_cleared.insert(notice.id).second) {
            return;
        }
        QStringList groups = notice.groups;
        if (const auto tracked = m_alarms.find(notice.id); tracked != m_alarms.end()) {
            // The track also holds groups added by escalation, so they hear of the clearing too.
            // An untracked alarm falls back on the notice's own groups.
            groups = groupNamesOf(tracked->second);
            m_alarms.erase(tracked);
        }
        queue(notice, NoticeState::Cleared, groups);
        startDue();
        return;
    }
    if (m_alarms.count(notice.id) != 0 || m_cleared.count(notice.id) != 0) {
        return; // told twice: sent once
    }
    const QDateTime now = m_clock.now();
    AlarmTrack track{notice, false, {}};
    for (const QString& name : notice.groups) {
        if (m_settings.group(name) == nullptr) {
            qCWarning(notifyLog, "alarm %lld: its recorder names no such group [notify %s]",
                      static_cast<long long>(notice.id), qUtf8Printable(name));
        }
        track.groups.push_back(scheduleOf(name, now));
    }
    m_alarms.emplace(notice.id, std::move(track));
    queue(notice, NoticeState::Raised, notice.groups);
    startDue();
}

// Rebuilds the track of an alarm that is already open, without sending anything itself. Repeats
// count from the last message, but escalation still counts from the raising. Raised at 02:00 and
// last notified at 02:40, with a repeat of 30 minutes and an escalation after 60, the next repeat
// is at 03:10 and the escalation at 03:00.
void DeliveryScheduler::resume(const AlarmNotice& notice, bool acknowledged,
                               QDateTime lastNotified) {
    if (m_alarms.count(notice.id) != 0) {
        return;
    }
    const QDateTime base = lastNotified.isValid() ? lastNotified : notice.raisedAt;
    AlarmTrack& track = m_alarms[notice.id];
    track.notice = notice;
    track.acknowledged = acknowledged;
    for (const QString& name : notice.groups) {
        GroupSchedule schedule = scheduleOf(name, base);
        schedule.escalateAt = scheduleOf(name, notice.raisedAt).escalateAt;
        track.groups.push_back(schedule);
    }
    // An escalation due before the last message went out was sent with it: its group is told
    // from now on, without a second "escalated".
    for (std::size_t i = 0; i < track.groups.size(); ++i) {
        // Compared with the last message, not with the present: an escalation that fell due after
        // it has not been sent yet and is left for tick().
        if (track.groups[i].escalateAt.isValid() && track.groups[i].escalateAt <= base) {
            escalate(track, i, base, false);
        }
    }
}

// Adds the group named by escalateTo to the track and, if `send` is set, queues the escalated
// message for it. Takes an index because push_back may reallocate track.groups, which would leave
// a caller's reference dangling.
void DeliveryScheduler::escalate(AlarmTrack& track, std::size_t index, const QDateTime& now,
                                 bool send) {
    // Cleared before anything can return, so an unknown target group is warned about once and not
    // at every tick.
    track.groups[index].escalateAt = QDateTime();
    const monitor::NotifyGroup* group = m_settings.group(track.groups[index].group);
    const QString target = group != nullptr ? group->escalateTo : QString();
    if (m_settings.group(target) == nullptr) {
        qCWarning(notifyLog, "alarm %lld: escalate_to names no such group [notify %s]",
                  static_cast<long long>(track.notice.id), qUtf8Printable(target));
        return;
    }
    const bool told = std::any_of(track.groups.begin(), track.groups.end(),
                                  [&target](const GroupSchedule& s) { return s.group == target; });
    // A group already in the track keeps its own schedule and gets no second entry, which would
    // double its repeats; it is still sent the escalated message.
    if (!told) {
        GroupSchedule escalation = scheduleOf(target, now);
        escalation.escalateAt = QDateTime(); // escalated once, not on from there
        track.groups.push_back(escalation);
    }
    if (send) {
        queue(track.notice, NoticeState::Escalated, {target});
    }
}

void DeliveryScheduler::acknowledged(qint64 alarmId) {
    const auto tracked = m_alarms.find(alarmId);
    if (tracked != m_alarms.end()) {
        tracked->second.acknowledged = true;
    }
    // Raised, repeated and escalated messages waiting for a retry are pointless now, but a
    // clearing still has to go out. What is in flight runs on, and collectOutcomes() will not
    // retry it if it fails.
    std::erase_if(m_sends, [alarmId](const auto& entry) {
        const PendingSend& waiting = entry.second;
        return !waiting.inFlight && waiting.notice.id == alarmId &&
               waiting.state != NoticeState::Cleared;
    });
}

void DeliveryScheduler::acknowledgeFromDesktop(qint64 alarmId) {
    if (m_acknowledger == nullptr) {
        qCWarning(notifyLog, "alarm %lld: acknowledged on the desktop, but nothing takes it",
                  static_cast<long long>(alarmId));
        return;
    }
    // The acknowledger decides first; the schedule falls silent only when it accepts, so a refused
    // acknowledgement leaves repeats and escalation running.
    if (m_acknowledger->acknowledge(alarmId, loginName(),
                                    QStringLiteral("(desktop notification)"))) {
        acknowledged(alarmId);
    } else {
        qCWarning(notifyLog, "no open alarm %lld to acknowledge", static_cast<long long>(alarmId));
    }
}

void DeliveryScheduler::tick() {
    // Outcomes come first: a send that has just failed is then no longer in flight, and a repeat
    // queued below replaces it instead of running beside it.
    collectOutcomes();
    const QDateTime now = m_clock.now();
    for (auto& [id, track] : m_alarms) {
        if (track.acknowledged) {
            continue;
        }
        QStringList repeatGroups;
        // Escalation adds groups while this runs: by index.
        for (std::size_t i = 0; i < track.groups.size(); ++i) {
            GroupSchedule& schedule = track.groups[i];
            if (schedule.nextRepeat.isValid() && schedule.nextRepeat <= now) {
                repeatGroups << schedule.group;
                // The group is sure to exist here, because scheduleOf() sets nextRepeat only for
                // one found in the settings.
                const int minutes = m_settings.group(schedule.group)->repeatMinutes;
                // Stepping from the planned time keeps the rhythm. With 30 minutes, a repeat due
                // at 02:30 and noticed at 02:31 is next due at 03:00; noticed only at 05:10, that
                // would already be past, so it becomes 05:40.
                schedule.nextRepeat = minutesAfter(schedule.nextRepeat, minutes);
                if (schedule.nextRepeat <= now) {
                    schedule.nextRepeat = minutesAfter(now, minutes); // no burst after a gap
                }
            }
            // escalate() may move the vector's contents, so `schedule` must not be used after it.
            // A group it appends is visited later in this same loop, but its first repeat lies in
            // the future.
            if (track.groups[i].escalateAt.isValid() && track.groups[i].escalateAt <= now) {
                escalate(track, i, now, true);
            }
        }
        // The groups are queued together so that a target they share gets a single repeat.
        if (!repeatGroups.isEmpty()) {
            queue(track.notice, NoticeState::Repeated, repeatGroups);
        }
    }
    startDue();
}

void DeliveryScheduler::collectOutcomes() {
    std::deque<Outcome> outcomes;
    {
        // Swapping holds the lock only briefly, so channels can report while the log is written.
        const std::lock_guard lock(m_outcomesMutex);
        outcomes.swap(m_outcomes);
    }
    const QDateTime now = m_clock.now();
    for (const Outcome& outcome : outcomes) {
        const auto found = m_sends.find(outcome.send);
        // The send may have been erased before its outcome was collected; there is nothing left to
        // log it against.
        if (found == m_sends.end()) {
            continue;
        }
        PendingSend& send = found->second;
        // Written before the send is erased or rescheduled, so successes and failures alike are
        // recorded, with the time the attempt started.
        m_log.recordAttempt(
            {send.notice.id, send.target.channel, send.target.text, send.started, outcome.text});
        if (outcome.text == QLatin1String(kSent)) {
            qCDebug(notifyLog, "alarm %lld %s: sent by %s to %s",
                    static_cast<long long>(send.notice.id),
                    qUtf8Printable(monitor::noticeStateKey(send.state)),
                    qUtf8Printable(send.target.channel), qUtf8Printable(send.target.text));
            m_sends.erase(found);
            continue;
        }
        const auto tracked = m_alarms.find(send.notice.id);
        const bool stillOpen = tracked != m_alarms.end() && !tracked->second.acknowledged;
        const bool superseded = std::any_of(m_sends.begin(), m_sends.end(), [&](const auto& other) {
            return other.first != outcome.send && other.second.notice.id == send.notice.id &&
                   other.second.target == send.target;
        });
        // A clearing is retried although its alarm is no longer tracked; other states are retried
        // only while the alarm is open and unacknowledged.
        if (superseded || (send.state != NoticeState::Cleared && !stillOpen)) {
            qCInfo(notifyLog, "alarm %lld %s by %s to %s failed (%s), not retried: %s",
                   static_cast<long long>(send.notice.id),
                   qUtf8Printable(monitor::noticeStateKey(send.state)),
                   qUtf8Printable(send.target.channel), qUtf8Printable(send.target.text),
                   qUtf8Printable(outcome.text),
                   superseded ? "a newer message follows" : "no longer needed");
            m_sends.erase(found);
            continue;
        }
        ++send.failures;
        const std::chrono::minutes delay = retryDelay(send.failures);
        // Counted from now, when the outcome is collected, not from the start of the attempt.
        send.due = now.addSecs(std::chrono::duration_cast<std::chrono::seconds>(delay).count());
        send.inFlight = false;
        qCWarning(notifyLog, "alarm %lld %s by %s to %s failed (%s): tried again in %lld min",
                  static_cast<long long>(send.notice.id),
                  qUtf8Printable(monitor::noticeStateKey(send.state)),
                  qUtf8Printable(send.target.channel), qUtf8Printable(send.target.text),
                  qUtf8Printable(outcome.text), static_cast<long long>(delay.count()));
    }
}

void DeliveryScheduler::startDue() {
    const QDateTime now = m_clock.now();
    for (auto& [id, send] : m_sends) {
        if (send.inFlight || send.due > now) {
            continue;
        }
        send.inFlight = true;
        send.started = now;
        // Captures the id, not the entry, which may be gone when the answer comes. A channel may
        // call this from inside send(), while the loop is still walking m_sends; that works
        // because it touches only m_outcomes.
        const auto report = [this, sendId = id](const QString& outcome) {
            const std::lock_guard lock(m_outcomesMutex);
            m_outcomes.push_back({sendId, outcome});
        };
        const auto channel = m_channels.find(send.target.channel);
        if (channel == m_channels.end() || !channel->second) {
            // A missing channel counts as a failed attempt, so it is logged and retried like the
            // others.
            report(QStringLiteral("no %1 channel").arg(send.target.channel));
            continue;
        }
        channel->second->send({send.notice, send.state, send.target, now}, report);
    }
}

} // namespace korvalo::notify
