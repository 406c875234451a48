#pragma once

// The monitor's clock. Every time and timer of the monitor asks it, so that a test can run
// days of polling in seconds with a clock it moves itself.

#include <QDateTime>

namespace korvalo::monitor {

class MonitorClock {
public:
    virtual ~MonitorClock() = default;
    // Local time, to the millisecond.
    virtual QDateTime now() const = 0;
};

class SystemMonitorClock final : public MonitorClock {
public:
    QDateTime now() const override { return QDateTime::currentDateTime(); }
};

// A clock that moves only when told to.
class ManualMonitorClock final : public MonitorClock {
public:
    explicit ManualMonitorClock(QDateTime start) : m_now(std::move(start)) {}
    QDateTime now() const override { return m_now; }
    void advanceMs(qint64 ms) { m_now = m_now.addMSecs(ms); }
    void set(QDateTime time) { m_now = std::move(time); }

private:
    QDateTime m_now;
};

} // namespace korvalo::monitor
