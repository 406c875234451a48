#pragma once

// korvalo-monitor's work: every recorder of monitor.conf on a link thread of its own, each poll
// into its journal and the archive (the same online-archive path as the real-time window), and
// the alarm engine judging the polls.

#include "core/analysis/ProfileFile.h"
#include "core/archive/ArchiveTarget.h"
#include "core/link/DeviceTable.h"
#include "core/link/LinkSession.h"
#include "core/monitor/AlarmEngine.h"
#include "core/monitor/MonitorClock.h"
#include "core/monitor/MonitorConfig.h"

#include <QObject>

#include <chrono>
#include <functional>
#include <memory>
#include <vector>

namespace korvalo {
class Archive;
class ArchiveWriter;
class LinkThread;
class OnlineArchive;
} // namespace korvalo

namespace korvalo::monitor {

class ArchiveAlarmStore;
struct RecorderPollResult;

using DeliveryFactory = std::function<std::unique_ptr<AlarmDelivery>(
    const NotifySettings&, MonitorClock&, DeliveryLog&, AlarmAcknowledger*)>;

// The journals and the default SQLite archive: $STATE_DIRECTORY (its first folder) when systemd
// sets it, else $XDG_DATA_HOME/korvalo. Created when missing.
QString monitorStateFolder();
// The archive: archive= of monitor.conf when set; else the SQLite file in $STATE_DIRECTORY
// under the system unit, else the archive korvalo-cli and the window use.
ArchiveTargetChoice monitorArchiveTarget(const MonitorConfig& config);

class Monitor : public QObject {
    Q_OBJECT
public:
    struct Setup {
        MonitorConfig config;
        analysis::ProfileFile profiles; // the profiles recorders name
        ArchiveTarget archive;
        QString stateFolder;
        LinkSession::LineFactory lineFactory;
        // The link clock of a recorder's thread; empty or null: the steady clock.
        std::function<LinkClock*(const QString& devicePath)> linkClock;
        DeliveryFactory makeDelivery;
        // Runs on the archive writer's thread after each connection (tests make it refuse).
        std::function<void(Archive&)> archiveOpenHook;
        std::chrono::milliseconds archiveRetry = std::chrono::seconds{60};
    };
    Monitor(Setup setup, MonitorClock& clock);
    ~Monitor() override; // stop()

    // Opens the archive, archives the journals an earlier run left, starts the link threads
    // and resumes the open alarms. False (with error) when the archive cannot be used.
    bool start(QString* error);
    // What the loop does every few hundred milliseconds: polls the recorders that are due,
    // lets the delivery code send what is due.
    void tick();
    // Polls every recorder once, whether due or not, and waits for every answer; true when
    // each recorder answered.
    bool pollAllOnce();
    // Ends the recordings and lets the writer store what waits (blocks).
    void stop();
    // Blocks until the writer has tried everything handed to it; tests read the archive then.
    void waitUntilArchived();

    AlarmEngine& engine() { return *m_engine; }
    AlarmDelivery& delivery() { return *m_delivery; }
    int pollsAnswered() const { return m_answered; }
    int recoveredPolls() const { return m_recoveredPolls; }

private:
    struct Recorder;
    void post(Recorder& recorder);
    void polled(Recorder& recorder, const RecorderPollResult& result);
    void chunkWritten(quint64 ticket);

    Setup m_setup;
    MonitorClock& m_clock;
    std::unique_ptr<Archive> m_alarmArchive;
    std::unique_ptr<ArchiveAlarmStore> m_store;
    std::unique_ptr<AlarmDelivery> m_delivery;
    std::unique_ptr<AlarmEngine> m_engine;
    std::unique_ptr<ArchiveWriter> m_writer;
    std::vector<std::unique_ptr<Recorder>> m_recorders;
    std::vector<std::unique_ptr<OnlineArchive>> m_recovered;
    int m_chunkMinutes = kRecordingChunkMinutesDefault;
    bool m_archiveFailing = false;
    bool m_stopped = false;
    int m_inFlight = 0;
    int m_answered = 0;
    int m_recoveredPolls = 0;
};

} // namespace korvalo::monitor
