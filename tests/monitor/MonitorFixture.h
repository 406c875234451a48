/*
 * Drives a Monitor minute by minute against recorders that exist in memory. A test calls
 * addRecorder and sets config_ or the hooks, then calls start, which copies them into the
 * monitor's setup, so later changes to config_ do not reach it. Each pollAfterMinute moves the
 * shared clock and polls; the line factory finds the simulated device by its path in `ports`. What
 * the monitor makes of the readings comes out as calls on the delivery and as rows in the SQLite
 * file, which openArchive reads over a connection of its own.
 */
#pragma once

// The monitor in process: simulated recorders on lines of their own (each with its own virtual
// link clock, so that a silent one costs no wall time), a SQLite archive in a temporary folder,
// a delivery that records what it was told and a clock the test moves a poll at a time.

#include "monitor/Monitor.h"

#include "core/archive/Archive.h"
#include "recorder/SimDevice.h"
#include "recorder/SimLine.h"
#include "recorder/SimRecorder.h"
#include "recorder/VirtualClock.h"
#include "support/core/RecorderTypes.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>

namespace korvalo::monitor::testing {

// The MonitorTest constructor registers a type under this name and addRecorder configures
// recorders with it, so both must use the same text.
inline const QString kType = QStringLiteral("KV-TH2 Temp/Humidity");

// Turns each call into one line such as "raised Cold room 3 level", so that tests can compare the
// whole list or count by prefix. An acknowledgement adds a call but no notice, so the indexes of
// the two lists can differ. Ticks are counted apart to keep them out of the comparisons.
class RecordingDelivery final : public AlarmDelivery {
public:
    void deliver(const AlarmNotice& notice, NoticeState state) override {
        calls.push_back(noticeStateKey(state) + QLatin1Char(' ') + notice.recorder +
                        QLatin1Char(' ') + alarmKindKey(notice.kind));
        notices.push_back(notice);
    }
    void resume(const AlarmNotice& notice, bool, QDateTime) override {
        calls.push_back(QStringLiteral("resume ") + notice.recorder + QLatin1Char(' ') +
                        alarmKindKey(notice.kind));
        notices.push_back(notice);
    }
    void acknowledged(qint64 alarmId) override {
        calls.push_back(QStringLiteral("acknowledged %1").arg(alarmId));
    }
    void tick() override { ++ticks; }

    // Matches by prefix: "raised" counts alarms of every kind, and "acknowledged 1" would also
    // count "acknowledged 12".
    int count(const QString& prefix) const {
        int n = 0;
        for (const QString& call : calls)
            n += call.startsWith(prefix) ? 1 : 0;
        return n;
    }
    QStringList calls;
    std::vector<AlarmNotice> notices;
    int ticks = 0;
};

// A simulated recorder behind a device path, whose clock is the monitor's.
struct SimPort {
    SimPort(const sim::SimRecorderConfig& config, const QDateTime& start)
        : recorder(config, start), device(recorder) {}
    sim::VirtualClock clock;
    // Declared before device, which is built from it: members are initialised in the order of
    // declaration.
    sim::SimRecorder recorder;
    sim::SimDevice device;
};

class MonitorTest : public ::testing::Test {
protected:
    // Polls fall on whole minutes after 02:00, so the eighth is at 02:08.
    MonitorTest() : clock(QDateTime(QDate(2027, 1, 4), QTime(2, 0))) {
        test::setRecorderTypes(
            {test::recorderTypeWith(kType, {{"Temperature", "°C"}, {"Humidity", "%RH"}})});
        archivePath = folder.filePath(QStringLiteral("archive.sqlite"));
    }
    // The monitor goes first, while the ports, the clock and the delivery it refers to still
    // exist.
    ~MonitorTest() override { monitor.reset(); }

    // Paths are numbered by the ports so far: /dev/sim-0, then /dev/sim-1. The reference stays
    // valid as the map grows, because the map holds pointers. Call it before start().
    SimPort& addRecorder(const QString& name, const sim::SimRecorderConfig& config = {},
                         const QString& profile = {}) {
        const QString path = QStringLiteral("/dev/sim-%1").arg(ports.size());
        auto port = std::make_unique<SimPort>(config, clock.now());
        port->device.setWallClock([this] { return clock.now(); });
        SimPort& added = *port;
        ports[path] = std::move(port);
        config_.recorders.push_back({name, path, kType, profile, {QStringLiteral("kitchen")}});
        return added;
    }

    // May be called again after monitor.reset() to act as a restart: folder, archive, ports and
    // clock carry over. The recorders all name the group "kitchen", so an empty one is added when
    // the test defined none.
    void start(const analysis::ProfileFile& profiles = {}) {
        if (config_.notify.group(QStringLiteral("kitchen")) == nullptr) {
            config_.notify.groups.push_back({});
            config_.notify.groups.back().name = QStringLiteral("kitchen");
        }
        Monitor::Setup setup;
        setup.config = config_;
        setup.profiles = profiles;
        setup.archive.path = archivePath;
        setup.stateFolder = folder.path();
        setup.lineFactory = [this](const QString& path,
                                   LineOpenError& error) -> std::unique_ptr<SerialLine> {
            // Looked up at each opening, so a path put into `unplugged` during a test fails from
            // the next opening on.
            const auto it = ports.find(path);
            if (it == ports.end() || unplugged.count(path) > 0) {
                error.message = path + QStringLiteral(": No such file or directory");
                return nullptr;
            }
            return std::make_unique<sim::SimLine>(it->second->device, it->second->clock);
        };
        // Must be the same clock object that the line got, so that both agree on how much virtual
        // time has passed.
        setup.linkClock = [this](const QString& path) -> LinkClock* {
            const auto it = ports.find(path);
            return it == ports.end() ? nullptr : &it->second->clock;
        };
        // The default is a new forwarder for each monitor, all writing to the same `delivery`, so
        // the record survives a restart.
        setup.makeDelivery = makeDelivery ? makeDelivery
                                          : [this](const NotifySettings&, MonitorClock&,
                                                   DeliveryLog&, AlarmAcknowledger*) {
                                                return std::make_unique<Forwarding>(delivery);
                                            };
        setup.archive.recordingChunkMinutes = chunkMinutes;
        setup.archiveOpenHook = archiveOpenHook;
        setup.archiveRetry = std::chrono::milliseconds{20};
        monitor = std::make_unique<Monitor>(std::move(setup), clock);
        QString error;
        ASSERT_TRUE(monitor->start(&error)) << error.toStdString();
    }

    // The clock moves on a minute, then every recorder is polled.
    bool pollAfterMinute() {
        // The clock moves first, so the first poll after start() is at 02:01. The result is false
        // when one recorder stays silent, even if the others answer.
        clock.advanceMs(60 * 1000);
        return monitor->pollAllOnce();
    }

    std::unique_ptr<Archive> openArchive() {
        // Waits for writes still under way, so that the new connection sees the polls made so far.
        monitor->waitUntilArchived();
        ArchiveTarget target;
        target.path = archivePath;
        auto archive = std::make_unique<Archive>(target);
        EXPECT_TRUE(archive->open());
        return archive;
    }

    QTemporaryDir folder;
    QString archivePath;
    ManualMonitorClock clock;
    MonitorConfig config_;
    std::map<QString, std::unique_ptr<SimPort>> ports;
    std::set<QString> unplugged;
    RecordingDelivery delivery;
    DeliveryFactory makeDelivery; // set: the delivery the monitor uses instead of `delivery`
    // Read by start(), as the hook below is; a later change has no effect on a running monitor.
    int chunkMinutes = kRecordingChunkMinutesDefault;
    std::function<void(Archive&)> archiveOpenHook;
    std::unique_ptr<Monitor> monitor;

private:
    // The monitor owns its delivery; the test keeps the record.
    class Forwarding final : public AlarmDelivery {
    public:
        explicit Forwarding(RecordingDelivery& to) : m_to(to) {}
        void deliver(const AlarmNotice& n, NoticeState s) override { m_to.deliver(n, s); }
        void resume(const AlarmNotice& n, bool a, QDateTime t) override { m_to.resume(n, a, t); }
        void acknowledged(qint64 id) override { m_to.acknowledged(id); }
        void tick() override { m_to.tick(); }

    private:
        RecordingDelivery& m_to;
    };
};

} // namespace korvalo::monitor::testing
