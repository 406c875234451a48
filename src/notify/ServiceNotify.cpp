/*
 * Reports state to systemd and keeps its watchdog fed. ServiceWatchdog reads the interval once,
 * when constructed; start() then pings from a timer, or does nothing if there is no interval.
 */
#include "notify/ServiceNotify.h"

#include "notify/NotifyLogging.h"

#include <systemd/sd-daemon.h>

namespace korvalo {

void notifyServiceManager(const QByteArray& state) {
    if (qEnvironmentVariableIsEmpty("NOTIFY_SOCKET")) {
        return;
    }
    const int sent = sd_notify(0, state.constData());
    if (sent < 0) {
        qCWarning(notifyLog, "the service manager was not told %s: error %d", state.constData(),
                  -sent);
    }
}

std::optional<std::chrono::microseconds> serviceWatchdogInterval() {
    uint64_t usec = 0;
    // The 0 keeps the watchdog's environment variables, so later calls still find them.
    if (sd_watchdog_enabled(0, &usec) > 0 && usec > 0) {
        return std::chrono::microseconds(usec);
    }
    return std::nullopt;
}

ServiceWatchdog::ServiceWatchdog(QObject* parent)
    : QObject(parent), m_interval(serviceWatchdogInterval()) {
    connect(&m_timer, &QTimer::timeout, this, [] { notifyServiceManager("WATCHDOG=1"); });
}

std::chrono::milliseconds ServiceWatchdog::pingInterval() const {
    if (!m_interval) {
        return std::chrono::milliseconds(0);
    }
    // 30 s gives 15000 ms; 1 ms would round down to 0, a timer that fires continuously.
    return std::max(std::chrono::milliseconds(1),
                    std::chrono::duration_cast<std::chrono::milliseconds>(*m_interval / 2));
}

void ServiceWatchdog::start() {
    if (!m_interval) {
        return;
    }
    notifyServiceManager("WATCHDOG=1");
    m_timer.start(pingInterval());
}

} // namespace korvalo
