// korvalo-monitor's polling at site scale: 32 recorders on 32 pseudo-terminals (korvalo-sim),
// polled every 10 s of a clock that runs a day (KORVALO_BENCH_HOURS, default 24) as fast as the
// line allows, every poll into its journal and the SQLite archive. Reports the monitor's CPU
// time per poll, its peak and its resident memory after the first hour and at the end, and
// whether the archive holds every answered poll.
#include "support/serial/SimProcess.h"

#include "core/archive/Archive.h"
#include "core/link/DeviceTable.h"
#include "monitor/Monitor.h"
#include "serial/RealLineFactory.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include <sys/resource.h>
#include <unistd.h>

namespace korvalo {
namespace {

constexpr int kRecorders = 32;
// Serves both as the monitor's configured interval and as the step of the manual clock, so the two
// stay in agreement.
constexpr int kPollSeconds = 10;

// Adds user and system time over all threads of this process. The simulators run as processes of
// their own and are not counted.
double cpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

double residentMiB() {
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    // The second field of statm is the resident size in pages: 25600 pages of 4096 bytes give 100
    // MiB. A missing field converts to 0.
    return fields.value(1).toDouble() * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

double peakMiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // Linux reports ru_maxrss in KiB. It is the high-water mark of the whole process, so it never
    // falls and also covers the set-up.
    return usage.ru_maxrss / 1024.0;
}

void ThirtyTwoRecordersForADay(benchmark::State& state) {
    // An unset, non-numeric, zero or negative value falls back to 24 hours.
    const int hours = qEnvironmentVariableIntValue("KORVALO_BENCH_HOURS") > 0
                          ? qEnvironmentVariableIntValue("KORVALO_BENCH_HOURS")
                          : 24;
    // 24 hours give 24 * 3600 / 10 = 8640 rounds, or 276480 polls over 32 recorders.
    const int rounds = hours * 3600 / kPollSeconds;
    LoadDeviceTableFile(QStringLiteral(KORVALO_DEVICE_TABLE));
    // The simulators start outside the timed loop and live until the function returns, so their
    // paths in the configuration stay usable.
    std::vector<std::unique_ptr<testing::SimProcess>> sims;
    monitor::MonitorConfig config;
    config.pollSeconds = kPollSeconds;
    for (int n = 0; n < kRecorders; ++n) {
        sims.push_back(std::make_unique<testing::SimProcess>());
        if (!sims.back()->start({QStringLiteral("--channels"), QStringLiteral("2")})) {
            state.SkipWithError("korvalo-sim is not built next to the benchmark");
            return;
        }
        config.recorders.push_back({QStringLiteral("Room %1").arg(n + 1),
                                    sims.back()->path(),
                                    QStringLiteral("KV-TH2 Temp/Humidity"),
                                    {},
                                    {}});
    }
    for (auto _ : state) {
        QTemporaryDir folder;
        // Declared before the monitor, which takes it by reference, so the clock is also destroyed
        // after it on an early return.
        monitor::ManualMonitorClock clock(QDateTime(QDate(2027, 1, 4), QTime(0, 0)));
        monitor::Monitor::Setup setup;
        setup.config = config;
        setup.archive.path = folder.filePath(QStringLiteral("archive.sqlite"));
        setup.stateFolder = folder.path();
        setup.lineFactory = realLineFactory();
        // Alarm notices end in empty methods, so delivering them adds next to nothing to the
        // measured CPU time.
        setup.makeDelivery = [](const monitor::NotifySettings&, monitor::MonitorClock&,
                                monitor::DeliveryLog&, monitor::AlarmAcknowledger*) {
            struct Silent final : monitor::AlarmDelivery {
                void deliver(const monitor::AlarmNotice&, monitor::NoticeState) override {}
                void resume(const monitor::AlarmNotice&, bool, QDateTime) override {}
                void acknowledged(qint64) override {}
                void tick() override {}
            };
            return std::unique_ptr<monitor::AlarmDelivery>(std::make_unique<Silent>());
        };
        // Copied now because setup is moved into the monitor on the next line, and the archive is
        // opened again at the end.
        const ArchiveTarget target = setup.archive;
        auto watched = std::make_unique<monitor::Monitor>(std::move(setup), clock);
        QString error;
        if (!watched->start(&error)) {
            state.SkipWithError(qPrintable(error));
            return;
        }
        // Taken after start, so start-up is left out; the second reading follows stop, so the work
        // of stopping is included.
        const double cpuBefore = cpuSeconds();
        double firstHourMiB = 0;
        for (int round = 0; round < rounds; ++round) {
            watched->pollAllOnce();
            // Polling comes before the step: the first round is at 00:00:00 and the last of a
            // 24-hour run at 23:59:50.
            clock.advanceMs(kPollSeconds * 1000);
            // True once, after round 360; the run is at least one hour long, so it is always
            // reached.
            if (round + 1 == 3600 / kPollSeconds)
                firstHourMiB = residentMiB();
        }
        const int answered = watched->pollsAnswered();
        watched->stop();
        const double cpu = cpuSeconds() - cpuBefore;
        const double endMiB = residentMiB();
        // The monitor is destroyed before the archive is reopened, so the count comes from what it
        // left in the file.
        watched.reset();

        Archive archive(target);
        archive.open();
        qint64 archived = 0;
        // A count that fails adds 0, so it shows up as polls_archived below polls.
        for (const RecorderRow& row : archive.recorders())
            archived += archive.countTimes(row.id, {}, {}).value_or(0);
        state.counters["polls"] = answered;
        state.counters["polls_archived"] = double(archived);
        // The lower bound of 1 avoids dividing by zero when no poll was answered.
        state.counters["cpu_ms_per_poll"] = cpu * 1000.0 / std::max(1, answered);
        // Scales the cost of one poll to real time: 1 ms per poll gives 0.001 * 32 / 10 * 100 =
        // 0.32 percent.
        state.counters["cpu_percent_of_one_core_at_10s"] =
            cpu / std::max(1, answered) * kRecorders / kPollSeconds * 100.0;
        state.counters["peak_rss_mib"] = peakMiB();
        state.counters["rss_after_1h_mib"] = firstHourMiB;
        state.counters["rss_at_end_mib"] = endMiB;
    }
}
// One iteration already runs the whole simulated period.
BENCHMARK(ThirtyTwoRecordersForADay)->Unit(benchmark::kSecond)->Iterations(1);

} // namespace
} // namespace korvalo
