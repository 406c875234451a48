/*
 * Turns the outcome of each poll into alarms that open and close once. The poll calls update the
 * counters and times of one recorder, and when a condition has lasted long enough they go through
 * raise() or clear(). These two keep the recorder's slot, the map of open alarms, the store and
 * the delivery code in step. An alarm counts as open while its slot holds an id, which keeps later
 * bad polls from raising it again. Recorders and the delivery object have to be in place before
 * resumeOpenAlarms(), since a stored row can only return to a recorder that is known.
 */
#include "core/monitor/AlarmEngine.h"

#include "core/monitor/MonitorLogging.h"

namespace korvalo::monitor {

namespace {

using analysis::AlarmLevel;

double secondsBetween(const QDateTime& from, const QDateTime& to) {
    return static_cast<double>(from.msecsTo(to)) / 1000.0;
}

// The reverse of alarmKindKey(), found by trying each kind. A kind left out of this list could
// still be raised and stored, but resume() would refuse its rows.
std::optional<AlarmKind> kindOf(const QString& key) {
    for (const AlarmKind kind : {AlarmKind::Level, AlarmKind::Silent, AlarmKind::BatteryLow,
                                 AlarmKind::ArchiveNotWritten, AlarmKind::JournalNotWritten})
        if (alarmKindKey(kind) == key)
            return kind;
    return std::nullopt;
}

// Gives "Cold room 3 channel 2 High 1 at 8.25 °C" for a level and "Cold room 3: battery" for a
// recorder-wide kind, whose value is left out.
QString logText(const AlarmNotice& notice) {
    QString text = notice.recorder;
    if (notice.kind != AlarmKind::Level)
        return text + QStringLiteral(": ") + alarmKindKey(notice.kind);
    text += QStringLiteral(" channel %1 %2").arg(notice.channel).arg(notice.levelTitle);
    if (notice.value)
        text += QStringLiteral(" at %1 %2").arg(*notice.value, 0, 'f', 2).arg(notice.unit);
    return text;
}

} // namespace

AlarmEngine::AlarmEngine(MonitorClock& clock, AlarmStore& store, int silentAfterPolls)
    : m_clock(clock), m_store(store), m_silentAfterPolls(std::max(1, silentAfterPolls)) {}

void AlarmEngine::addRecorder(const RecorderAlarmSetup& setup) {
    Recorder recorder;
    recorder.setup = setup;
    // One set of level states per unit, so a slot checked against levels.size() is also a valid
    // index into setup.units.
    recorder.levels.resize(setup.units.size());
    m_recorders.push_back(std::move(recorder));
}

// The pointer goes into m_recorders and holds only until the next addRecorder(), which may move
// the elements. With equal names the first one added is found.
AlarmEngine::Recorder* AlarmEngine::find(const QString& name) {
    for (Recorder& recorder : m_recorders)
        if (recorder.setup.name == name)
            return &recorder;
    return nullptr;
}

void AlarmEngine::resumeOpenAlarms() {
    const auto rows = m_store.openAlarms();
    if (!rows) {
        qCWarning(monitorLog, "the open alarms cannot be read: earlier alarms are not resumed");
        return;
    }
    for (const AlarmRow& row : *rows) {
        if (resume(row))
            continue;
        const Recorder* recorder = find(row.recorder);
        // Only a profile without a single level means that limits may still come. If it has levels
        // but not this one, the row is given up here.
        if (recorder && row.kind == alarmKindKey(AlarmKind::Level) &&
            !recorder->setup.profile.anyLevel()) {
            m_awaitingProfile.push_back(row);
            continue;
        }
        qCWarning(monitorLog, "alarm %lld (%s) stays open: it is not watched any more",
                  static_cast<long long>(row.id), qUtf8Printable(row.recorder));
    }
}

void AlarmEngine::setProfile(const QString& name, const analysis::AlarmProfile& profile) {
    Recorder* recorder = find(name);
    if (!recorder)
        return;
    recorder->setup.profile = profile;
    std::vector<AlarmRow> waiting;
    // Emptying the member first lets the loop put the rows of other recorders back without
    // changing the vector it walks over.
    std::swap(waiting, m_awaitingProfile);
    for (const AlarmRow& row : waiting) {
        if (row.recorder != name)
            m_awaitingProfile.push_back(row);
        else if (!resume(row))
            qCWarning(monitorLog, "alarm %lld (%s) stays open: its level is not watched any more",
                      static_cast<long long>(row.id), qUtf8Printable(row.recorder));
    }
}

// All checks come before the first change, so a refused row leaves the engine as it was and can be
// tried again. Counters and excursion times are not restored: a resumed level alarm again needs
// two polls inside before it clears.
bool AlarmEngine::resume(const AlarmRow& row) {
    Recorder* recorder = find(row.recorder);
    const std::optional<AlarmKind> kind = kindOf(row.kind);
    if (!recorder || !kind)
        return false;
    AlarmNotice notice;
    std::optional<qint64>* slotOpen = nullptr;
    if (*kind == AlarmKind::Level) {
        const int slot = row.channel - 1;
        std::optional<size_t> levelIndex;
        for (size_t i = 0; i < analysis::kAlarmLevels.size(); ++i)
            if (analysis::levelKey(analysis::kAlarmLevels[i]) == row.level)
                levelIndex = i;
        // The slot is checked first because the profile and the level states are looked up with
        // it. A stored channel 0 gives slot -1 and is refused.
        if (slot < 0 || slot >= static_cast<int>(recorder->levels.size()) || !levelIndex ||
            !recorder->setup.profile.level(slot, analysis::kAlarmLevels[*levelIndex]))
            return false;
        // Limit, unit and groups come from the present setup; only the id, value and time of
        // raising are taken from the row.
        notice = levelNotice(*recorder, slot, analysis::kAlarmLevels[*levelIndex]);
        slotOpen = &recorder->levels[static_cast<size_t>(slot)][*levelIndex].open;
    } else {
        notice = recorderNotice(*recorder, *kind);
        CountState& state = *kind == AlarmKind::Silent              ? recorder->silent
                            : *kind == AlarmKind::BatteryLow        ? recorder->battery
                            : *kind == AlarmKind::ArchiveNotWritten ? recorder->archive
                                                                    : recorder->journal;
        slotOpen = &state.open;
    }
    notice.id = row.id;
    notice.value = row.value;
    notice.raisedAt = row.raisedAt;
    *slotOpen = row.id;
    m_open[row.id] = {notice, row.acknowledged()};
    if (m_delivery)
        m_delivery->resume(notice, row.acknowledged(),
                           row.lastNotified.isValid() ? row.lastNotified : row.raisedAt);
    qCInfo(monitorLog, "alarm %lld resumed: %s", static_cast<long long>(row.id),
           qUtf8Printable(logText(notice)));
    return true;
}

void AlarmEngine::pollAnswered(const QString& name, const std::vector<float>& values,
                               int supplyCounts) {
    Recorder* recorder = find(name);
    if (!recorder)
        return;
    // A single answer ends the silence, with no confirming poll.
    recorder->silent.bad = 0;
    clear(recorder->silent.open);

    CountState& battery = recorder->battery;
    // The word counts 1/4096 of 4 V, so 2560 is exactly 2.5 V and not low, while 2559 is. Each low
    // poll resets the good count and each good poll the bad one, so a supply hovering at the
    // threshold neither raises nor clears.
    if (supplyCounts < kLowSupplyCounts) {
        battery.good = 0;
        if (++battery.bad >= kPollsToConfirm && !battery.open) {
            AlarmNotice notice = recorderNotice(*recorder, AlarmKind::BatteryLow);
            notice.value = supplyCounts * 4.0 / 4096.0; // volts
            battery.open = raise(notice);
        }
    } else {
        battery.bad = 0;
        if (battery.open && ++battery.good >= kPollsToConfirm) {
            battery.good = 0;
            clear(battery.open);
        }
    }

    // The reply may hold more or fewer values than the setup has units. Surplus values are
    // ignored, and channels without a value keep their state.
    const size_t channelCount = std::min(values.size(), recorder->levels.size());
    for (size_t slot = 0; slot < channelCount; ++slot)
        for (size_t level = 0; level < analysis::kAlarmLevels.size(); ++level)
            judgeLevel(*recorder, static_cast<int>(slot), level, values[slot]);
}

void AlarmEngine::judgeLevel(Recorder& recorder, int slot, size_t levelIndex, float value) {
    const AlarmLevel level = analysis::kAlarmLevels[levelIndex];
    const std::optional<analysis::AlarmLimit>& limit = recorder.setup.profile.level(slot, level);
    if (!limit)
        return;
    LevelState& state = recorder.levels[static_cast<size_t>(slot)][levelIndex];
    const QDateTime now = m_clock.now();
    const bool high = analysis::isHighLevel(level);
    const double v = value;
    // A value equal to the limit is not beyond it.
    const bool beyond = high ? v > limit->limit : v < limit->limit;

    // Cumulative time counts per calendar day: an excursion across midnight counts from 00:00.
    if (state.day != now.date()) {
        state.day = now.date();
        state.daySeconds = 0.0;
        if (state.lastBeyond && state.lastBeyond->date() != now.date())
            state.lastBeyond = now.date().startOfDay();
    }
    // The time from a poll beyond to the next poll counts as beyond.
    if (state.lastBeyond)
        state.daySeconds += secondsBetween(*state.lastBeyond, now);

    if (beyond) {
        if (!state.excursionStart)
            state.excursionStart = now;
        state.lastBeyond = now;
        state.insidePolls = 0;
        if (state.open)
            return;
        const analysis::Allowance& allowance = limit->allowance;
        const double beyondFor = allowance.kind == analysis::Allowance::Kind::Single
                                     ? secondsBetween(*state.excursionStart, now)
                                     : state.daySeconds;
        // Without an allowance the first poll beyond raises. Otherwise the time must exceed it:
        // with 600 seconds for a single excursion and a poll each minute from 10:00, the alarm
        // comes at 10:11, not at 10:10.
        if (allowance.seconds <= 0.0 || beyondFor > allowance.seconds) {
            AlarmNotice notice = levelNotice(recorder, slot, level);
            notice.value = v;
            state.open = raise(notice);
        }
        return;
    }
    // One poll not beyond the limit ends the excursion, even within the hysteresis band, so a
    // single allowance starts afresh. daySeconds is kept for the cumulative one.
    state.excursionStart.reset();
    state.lastBeyond.reset();
    if (!state.open)
        return;
    const QString unit = recorder.setup.units[static_cast<size_t>(slot)];
    const double band = limit->hysteresis.value_or(analysis::defaultHysteresis(unit));
    // For a high limit of 8.0 and a band of 0.5, 7.5 counts as inside. 7.8 is neither beyond nor
    // inside, and starts the count of inside polls again.
    const bool inside = high ? v <= limit->limit - band : v >= limit->limit + band;
    state.insidePolls = inside ? state.insidePolls + 1 : 0;
    if (state.insidePolls >= kPollsToConfirm) {
        state.insidePolls = 0;
        // daySeconds is not reset here, so once a cumulative allowance is used up, the next poll
        // beyond on the same day raises a new alarm at once.
        clear(state.open);
    }
}

// Battery and level states are left alone: two low supply readings with failed polls between them
// still count as in a row.
void AlarmEngine::pollFailed(const QString& name) {
    Recorder* recorder = find(name);
    if (!recorder)
        return;
    if (++recorder->silent.bad >= m_silentAfterPolls && !recorder->silent.open)
        recorder->silent.open = raise(recorderNotice(*recorder, AlarmKind::Silent));
}

void AlarmEngine::archiveWritten(const QString& name, bool written) {
    Recorder* recorder = find(name);
    if (!recorder)
        return;
    CountState& state = recorder->archive;
    if (written) {
        state.bad = 0;
        clear(state.open);
    } else if (++state.bad >= kArchiveFailuresToRaise && !state.open) {
        state.open = raise(recorderNotice(*recorder, AlarmKind::ArchiveNotWritten));
    }
}

// Unlike the archive, the journal has no count: the first failure raises and the first success
// clears.
void AlarmEngine::journalWritten(const QString& name, bool written) {
    Recorder* recorder = find(name);
    if (!recorder)
        return;
    CountState& state = recorder->journal;
    if (written)
        clear(state.open);
    else if (!state.open)
        state.open = raise(recorderNotice(*recorder, AlarmKind::JournalNotWritten));
}

void AlarmEngine::readAcknowledgements() {
    const auto rows = m_store.openAlarms();
    if (!rows)
        return;
    for (const AlarmRow& row : *rows) {
        const auto it = m_open.find(row.id);
        // Alarms already marked are skipped, so the delivery code hears of an acknowledgement once
        // although the rows are read again and again.
        if (it == m_open.end() || it->second.acknowledged || !row.acknowledged())
            continue;
        it->second.acknowledged = true;
        qCInfo(monitorLog, "alarm %lld acknowledged by %s", static_cast<long long>(row.id),
               qUtf8Printable(row.acknowledgedBy));
        if (m_delivery)
            m_delivery->acknowledged(row.id);
    }
}

bool AlarmEngine::acknowledge(qint64 alarmId, const QString& login, const QString& note) {
    const auto it = m_open.find(alarmId);
    // Ids below 0 belong to alarms without a stored row, so there is nothing to acknowledge in the
    // store.
    if (it == m_open.end() || alarmId <= 0)
        return false;
    // The store comes first: if it does not report Done, the alarm stays unacknowledged here and
    // its repeats go on.
    if (m_store.acknowledge(alarmId, login, note, m_clock.now()) != AlarmAcknowledgement::Done)
        return false;
    if (!it->second.acknowledged) {
        it->second.acknowledged = true;
        if (m_delivery)
            m_delivery->acknowledged(alarmId);
    }
    return true;
}

AlarmNotice AlarmEngine::levelNotice(const Recorder& recorder, int slot,
                                     analysis::AlarmLevel level) const {
    AlarmNotice notice;
    notice.kind = AlarmKind::Level;
    notice.recorder = recorder.setup.name;
    notice.channel = slot + 1;
    notice.level = analysis::levelKey(level);
    notice.levelTitle = analysis::levelTitle(level);
    if (const auto& limit = recorder.setup.profile.level(slot, level))
        notice.limit = limit->limit;
    // The slot must be below units.size(); resume() and pollAnswered() see to that.
    notice.unit = recorder.setup.units[static_cast<size_t>(slot)];
    notice.groups = recorder.setup.groups;
    return notice;
}

AlarmNotice AlarmEngine::recorderNotice(const Recorder& recorder, AlarmKind kind) const {
    AlarmNotice notice;
    notice.kind = kind;
    notice.recorder = recorder.setup.name;
    notice.groups = recorder.setup.groups;
    return notice;
}

// The result always holds an id, which the caller must keep in its slot; otherwise the next bad
// poll would raise the alarm again.
std::optional<qint64> AlarmEngine::raise(AlarmNotice notice) {
    notice.raisedAt = m_clock.now();
    AlarmRow row;
    row.recorder = notice.recorder;
    row.channel = notice.channel;
    row.level = notice.level;
    row.kind = alarmKindKey(notice.kind);
    row.value = notice.value;
    row.raisedAt = notice.raisedAt;
    // Without a stored row the ids run -1, -2 and so on, and acknowledge() and clear() tell such
    // alarms by the sign.
    std::optional<qint64> id = m_store.raise(row);
    if (!id) {
        // Told all the same: the person must hear of it even when the archive is away.
        id = --m_unstoredId;
        qCWarning(monitorLog, "the alarm cannot be stored in the archive; it cannot be "
                              "acknowledged with korvalo-cli");
    }
    notice.id = *id;
    // Entered before the delivery code is told, so that an acknowledge() for this id already finds
    // it.
    m_open[*id] = {notice, false};
    qCWarning(monitorLog, "alarm %lld raised: %s", static_cast<long long>(*id),
              qUtf8Printable(logText(notice)));
    if (m_delivery)
        m_delivery->deliver(notice, NoticeState::Raised);
    return id;
}

// Does nothing on an empty slot, so callers can use it after every good poll without asking
// whether an alarm is open.
void AlarmEngine::clear(std::optional<qint64>& open) {
    if (!open)
        return;
    const qint64 id = *open;
    open.reset();
    const auto it = m_open.find(id);
    if (it == m_open.end())
        return;
    // A copy, because erasing the entry destroys the notice that the log and the delivery code
    // still need.
    const AlarmNotice notice = it->second.notice;
    m_open.erase(it);
    if (id > 0 && !m_store.clear(id, m_clock.now()))
        qCWarning(monitorLog, "alarm %lld cleared, but the archive could not be told",
                  static_cast<long long>(id));
    qCWarning(monitorLog, "alarm %lld cleared: %s", static_cast<long long>(id),
              qUtf8Printable(logText(notice)));
    if (m_delivery)
        m_delivery->deliver(notice, NoticeState::Cleared);
}

} // namespace korvalo::monitor
