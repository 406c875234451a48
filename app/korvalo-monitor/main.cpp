// korvalo-monitor: polls every recorder of monitor.conf around the clock, archives each poll and
// raises the alarms its profile asks for. Exit 0, 1 (--once: a recorder did not answer; the
// archive cannot be used) or 2 (the configuration is wrong).
#include "core/analysis/ProfileFile.h"
#include "core/link/DeviceTable.h"
#include "core/monitor/MonitorConfig.h"
#include "core/monitor/MonitorLogging.h"
#include "core/shell/ConfigLocations.h"
#include "monitor/Monitor.h"
#include "notify/AlarmDispatcher.h"
#include "notify/ServiceNotify.h"
#include "serial/RealLineFactory.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTimer>

#include <atomic>
#include <csignal>
#include <cstdio>

namespace {

// Scripts and service units see these values, so they must keep matching the exit codes promised
// in the option texts of --check and --once.
constexpr int kExitOk = 0;
constexpr int kExitFailure = 1;
constexpr int kExitConfig = 2;
// Must stay between 1 and 1000: the watchdog test divides 1000 by it and uses the quotient as a
// divisor, which would be 0 for a longer interval.
constexpr int kLoopMs = 250;

// The only state shared between the signal handler and the event loop.
std::atomic<bool> g_stop{false};

// A signal handler may interrupt the program anywhere, so it must not call Qt or allocate. It sets
// the flag, and the loop timer does the actual stopping.
void requestStop(int) {
    g_stop.store(true);
}

int configError(const QString& text) {
    std::fprintf(stderr, "korvalo-monitor: %s\n", qUtf8Printable(text));
    return kExitConfig;
}

} // namespace

// Everything that can be wrong with the configuration is settled first and ends with kExitConfig.
// Only then is the Monitor built and started, for a single pass with --once or for the timer loop.
int main(int argc, char* argv[]) {
    using namespace korvalo;
    using namespace korvalo::monitor;
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("korvalo-monitor"));
    QCoreApplication::setApplicationVersion(QStringLiteral(KORVALO_VERSION_TEXT));

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Polls every recorder of monitor.conf, archives each poll and raises "
                       "its alarms."));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addOption({QStringLiteral("config"),
                      QStringLiteral("The configuration to read instead of the first monitor.conf "
                                     "of the configuration search path."),
                      QStringLiteral("FILE")});
    parser.addOption({QStringLiteral("check"),
                      QStringLiteral("Only read and report the configuration (exit 0 or 2).")});
    parser.addOption({QStringLiteral("once"),
                      QStringLiteral("Poll every recorder once; exit 0 when every one answered, "
                                     "else 1.")});
    // process() answers --help, --version and unknown options itself and ends the program, so the
    // code below sees only a valid command line.
    parser.process(app);

    const QString configPath = parser.isSet(QStringLiteral("config"))
                                   ? parser.value(QStringLiteral("config"))
                                   : monitorConfigFile();
    if (configPath.isEmpty())
        return configError(
            QStringLiteral("no monitor.conf in the configuration search path (%1); "
                           "give one with --config FILE")
                .arg(ConfigLocations::forProgram().searchFolders().join(QStringLiteral(", "))));
    const QString deviceTable = findConfigFile(QStringLiteral("device.txt"));
    if (deviceTable.isEmpty())
        return configError(QStringLiteral("no recorder type table (device.txt) was found"));
    // Loaded before the configuration is read, because the knownType check below looks recorder
    // types up during that reading.
    LoadDeviceTableFile(deviceTable);

    // Having no profile file is no error in itself: profiles then stays as constructed, and a
    // configuration that names a profile is judged against that.
    analysis::ProfileFile profiles;
    const QString profilePath = analysis::profileConfigFile();
    if (!profilePath.isEmpty())
        profiles = analysis::readProfileFile(profilePath);
    MonitorConfigChecks checks;
    checks.knownType = [](const QString& type) { return recorderTypeRow(type) >= 0; };
    // Holds profiles by reference, so profiles must be filled before readMonitorConfig() runs and
    // must outlive checks.
    checks.knownProfile = [&profiles](const QString& name) {
        return profiles.find(name) != nullptr;
    };
    const MonitorConfigRead read = readMonitorConfig(configPath, checks);
    if (!read.ok()) {
        // A profile that is not found may be because profiles.conf itself is wrong.
        if (!profiles.ok())
            std::fprintf(stderr, "korvalo-monitor: %s\n", qUtf8Printable(profiles.error));
        return configError(read.error);
    }
    // A reference into read, which lives until main() returns. It stays usable after setup has
    // been moved away.
    const MonitorConfig& config = read.config;
    const ArchiveTargetChoice archive = monitorArchiveTarget(config);
    if (!archive.target)
        return configError(QStringLiteral("%1, section [monitor], key archive: %2")
                               .arg(configPath, archive.error));

    // Placed after the recorder types, the profiles and the archive target have been checked but
    // before a Monitor exists, so --check starts no polling. It also wins when --once is given
    // too.
    if (parser.isSet(QStringLiteral("check"))) {
        const int recorders = static_cast<int>(config.recorders.size());
        std::printf("%s: %d %s, polled every %d s, archive %s\n", qUtf8Printable(configPath),
                    recorders, recorders == 1 ? "recorder" : "recorders", config.pollSeconds,
                    qUtf8Printable(archive.target->describe()));
        return kExitOk;
    }

    // The Monitor is given this clock by reference. Declared first, the clock is destroyed last.
    SystemMonitorClock clock;
    Monitor::Setup setup;
    setup.config = config;
    setup.profiles = profiles;
    setup.archive = *archive.target;
    setup.stateFolder = monitorStateFolder();
    setup.lineFactory = realLineFactory();
    setup.makeDelivery = [](const NotifySettings& settings, MonitorClock& deliveryClock,
                            DeliveryLog& log, AlarmAcknowledger* acknowledger) {
        return makeAlarmDelivery(settings, deliveryClock, log, acknowledger);
    };
    // setup is moved from here and must not be read afterwards; the lines below use config
    // instead.
    Monitor monitor(std::move(setup), clock);
    QString error;
    if (!monitor.start(&error)) {
        std::fprintf(stderr, "korvalo-monitor: the archive cannot be used: %s\n",
                     qUtf8Printable(error));
        return kExitFailure;
    }
    qCInfo(monitorLog, "%d recorders, polled every %d s", static_cast<int>(config.recorders.size()),
           config.pollSeconds);

    // One pass without the timer and before the signal handlers are installed. The result is kept
    // in a variable because stop() has to run whether or not every recorder answered.
    if (parser.isSet(QStringLiteral("once"))) {
        const bool all = monitor.pollAllOnce();
        monitor.stop();
        return all ? kExitOk : kExitFailure;
    }

    // The braces zero the structure, so sa_flags is 0: a system call interrupted by one of these
    // signals may fail with EINTR instead of being restarted.
    struct sigaction action {};
    action.sa_handler = requestStop;
    sigemptyset(&action.sa_mask);
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);

    QTimer loop;
    int turns = 0;
    // The stop flag is looked at before tick(), so no further turn of work begins once a signal
    // has come. A stop is noticed at the next timeout, at most about 250 ms later unless a running
    // tick() holds up the loop. With 1000 / 250 = 4, the watchdog message goes out on turns 0, 4,
    // 8 and so on.
    QObject::connect(&loop, &QTimer::timeout, &app, [&] {
        if (g_stop.load()) {
            loop.stop();
            QCoreApplication::quit();
            return;
        }
        monitor.tick();
        // The loop is alive: once a second is plenty for any WatchdogSec=.
        if (turns++ % (1000 / kLoopMs) == 0)
            notifyServiceManager(QByteArrayLiteral("WATCHDOG=1"));
    });
    loop.start(kLoopMs);
    // Sent only after start() has succeeded, so the service manager does not count a monitor
    // without a usable archive as running.
    notifyServiceManager(QByteArrayLiteral("READY=1"));
    const int status = QCoreApplication::exec();
    // Announced before stop(), so that the service manager knows of the shutdown while the Monitor
    // is still finishing.
    notifyServiceManager(QByteArrayLiteral("STOPPING=1"));
    monitor.stop();
    return status;
}
