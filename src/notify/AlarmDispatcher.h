#pragma once

// The monitor's alarm delivery: e-mail, commands, webhooks and desktop notifications of
// monitor.conf's [notify NAME] groups, repeated, escalated and retried by the monitor's clock.

#include "core/monitor/AlarmNotice.h"
#include "core/monitor/MonitorClock.h"
#include "core/monitor/NotifySettings.h"

#include <memory>

namespace korvalo {

// `acknowledger` takes the desktop notification's "Acknowledge"; null where there is none.
// Sends run on worker threads or asynchronously: no call keeps the caller waiting.
std::unique_ptr<monitor::AlarmDelivery> makeAlarmDelivery(const monitor::NotifySettings& settings,
                                                          monitor::MonitorClock& clock,
                                                          monitor::DeliveryLog& log,
                                                          monitor::AlarmAcknowledger* acknowledger);

} // namespace korvalo
