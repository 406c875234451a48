#pragma once

// The monitor's alarms: per recorder, channel and level of its profile, and the recorder-wide
// kinds (silent, battery low, archive or journal not written). Fed by the polls, timed by the
// monitor's clock; it keeps each alarm in the store and tells the delivery code.

#include "core/analysis/AlarmProfile.h"
#include "core/monitor/AlarmNotice.h"
#include "core/monitor/AlarmStore.h"
#include "core/monitor/MonitorClock.h"

#include <QString>
#include <QStringList>

#include <array>
#include <map>
#include <optional>
#include <vector>

namespace korvalo::monitor {

// The supply word of a live reply below which the battery is low (2.5 V, the real-time window's
// "Error").
inline constexpr int kLowSupplyCounts = 2560;
// Polls in a row that raise "battery low", and that clear a level or the battery.
inline constexpr int kPollsToConfirm = 2;
// Failed archive writes in a row that raise "archive not written".
inline constexpr int kArchiveFailuresToRaise = 3;

struct RecorderAlarmSetup {
    QString name;
    QStringList groups;
    analysis::AlarmProfile profile;
    std::vector<QString> units; // per channel of the live reply: "°C", "%RH"
};

class AlarmEngine final : public AlarmAcknowledger {
public:
    AlarmEngine(MonitorClock& clock, AlarmStore& store, int silentAfterPolls);
    // Whom the engine tells; made after the engine, since it acknowledges through it.
    void setDelivery(AlarmDelivery& delivery) { m_delivery = &delivery; }

    void addRecorder(const RecorderAlarmSetup& setup);
    // A recorder without a profile is judged by its own limits once they are read; its level
    // alarms left open by a previous run are resumed then.
    void setProfile(const QString& recorder, const analysis::AlarmProfile& profile);
    // At start: the alarms a previous run left open take their places again; the delivery code
    // goes on repeating them without a second "raised".
    void resumeOpenAlarms();

    // An answered poll: the channels' values (as the live buffers keep them) and the supply word.
    void pollAnswered(const QString& recorder, const std::vector<float>& values, int supplyCounts);
    void pollFailed(const QString& recorder);
    // Whether the recorder's newest poll reached the archive, and its journal.
    void archiveWritten(const QString& recorder, bool written);
    void journalWritten(const QString& recorder, bool written);
    // Acknowledgements made elsewhere (korvalo-cli alarms ack) stop repeats here.
    void readAcknowledgements();

    bool acknowledge(qint64 alarmId, const QString& login, const QString& note) override;

    struct OpenAlarm {
        AlarmNotice notice;
        bool acknowledged = false;
    };
    const std::map<qint64, OpenAlarm>& openAlarms() const { return m_open; }

private:
    struct LevelState {
        std::optional<QDateTime> excursionStart; // the first poll of this excursion beyond
        std::optional<QDateTime> lastBeyond;     // the previous poll, when it was beyond
        double daySeconds = 0.0;                 // beyond on the current calendar day
        QDate day;
        int insidePolls = 0; // back inside by the hysteresis, in a row
        std::optional<qint64> open;
    };
    struct CountState {
        int bad = 0;
        int good = 0;
        std::optional<qint64> open;
    };
    struct Recorder {
        RecorderAlarmSetup setup;
        std::vector<std::array<LevelState, analysis::kAlarmLevels.size()>> levels;
        CountState silent;
        CountState battery;
        CountState archive;
        CountState journal;
    };

    Recorder* find(const QString& name);
    // False when the row's recorder, kind or level is not watched (yet).
    bool resume(const AlarmRow& row);
    void judgeLevel(Recorder& recorder, int slot, size_t levelIndex, float value);
    AlarmNotice levelNotice(const Recorder& recorder, int slot, analysis::AlarmLevel level) const;
    AlarmNotice recorderNotice(const Recorder& recorder, AlarmKind kind) const;
    std::optional<qint64> raise(AlarmNotice notice);
    void clear(std::optional<qint64>& open);

    MonitorClock& m_clock;
    AlarmStore& m_store;
    AlarmDelivery* m_delivery = nullptr;
    int m_silentAfterPolls;
    std::vector<Recorder> m_recorders;
    std::map<qint64, OpenAlarm> m_open;
    std::vector<AlarmRow> m_awaitingProfile; // level alarms of recorders whose limits are unread
    qint64 m_unstoredId = 0;                 // alarms the store could not take get ids below 0
};

} // namespace korvalo::monitor
