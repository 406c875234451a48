#pragma once

// Stands in for the delivery library until it is part of the build: every alarm message is
// written to the log instead of being sent, and the service manager is not told anything.

#include "core/monitor/AlarmNotice.h"
#include "core/monitor/MonitorClock.h"
#include "core/monitor/MonitorLogging.h"
#include "core/monitor/NotifySettings.h"

#include <QByteArray>

#include <memory>

namespace korvalo::monitor {

class LoggingDelivery final : public AlarmDelivery {
public:
    void deliver(const AlarmNotice& notice, NoticeState state) override {
        qCWarning(monitorLog, "alarm %lld %s: %s (not sent: no delivery in this build)",
                  static_cast<long long>(notice.id), qUtf8Printable(noticeStateKey(state)),
                  qUtf8Printable(notice.recorder));
    }
    void resume(const AlarmNotice&, bool, QDateTime) override {}
    void acknowledged(qint64) override {}
    void tick() override {}
};

inline std::unique_ptr<AlarmDelivery> makeAlarmDelivery(const NotifySettings&, MonitorClock&,
                                                        DeliveryLog&, AlarmAcknowledger*) {
    return std::make_unique<LoggingDelivery>();
}

inline void notifyServiceManager(const QByteArray&) {}

} // namespace korvalo::monitor
