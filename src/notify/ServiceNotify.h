#pragma once

// The service manager's notifications (sd_notify): "READY=1" once the monitor polls, "STATUS=…",
// "STOPPING=1", and the watchdog's "WATCHDOG=1". Without NOTIFY_SOCKET (not started by systemd
// with Type=notify) they do nothing.

#include <QByteArray>
#include <QObject>
#include <QTimer>

#include <chrono>
#include <optional>

namespace korvalo {

void notifyServiceManager(const QByteArray& state);

// WatchdogSec= of the unit, when the service manager expects pings from this process.
std::optional<std::chrono::microseconds> serviceWatchdogInterval();

// Pings the watchdog at half its interval from the event loop it lives in, so that a loop that
// hangs stops the pings and the service manager restarts the monitor.
class ServiceWatchdog final : public QObject {
    Q_OBJECT
public:
    explicit ServiceWatchdog(QObject* parent = nullptr);
    bool enabled() const { return m_interval.has_value(); }
    std::chrono::milliseconds pingInterval() const;
    void start();

private:
    std::optional<std::chrono::microseconds> m_interval;
    QTimer m_timer;
};

} // namespace korvalo
