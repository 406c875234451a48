/*
 * Builds the monitor's alarm delivery: a DeliveryScheduler with its sending channels registered by
 * name. E-mail, command and webhook are set up in any case, desktop only when at least one group
 * wants it. The caller owns the scheduler, which in turn is given the channels.
 */
#include "notify/AlarmDispatcher.h"

#include "notify/CommandChannel.h"
#include "notify/DeliveryScheduler.h"
#include "notify/DesktopChannel.h"
#include "notify/EmailChannel.h"
#include "notify/WebhookChannel.h"

#include <algorithm>

namespace korvalo {

using notify::CommandChannel;
using notify::DeliveryScheduler;
using notify::DesktopChannel;
using notify::EmailChannel;
using notify::WebhookChannel;

std::unique_ptr<monitor::AlarmDelivery>
makeAlarmDelivery(const monitor::NotifySettings& settings, monitor::MonitorClock& clock,
                  monitor::DeliveryLog& log, monitor::AlarmAcknowledger* acknowledger) {
    auto scheduler = std::make_unique<DeliveryScheduler>(settings, clock, log, acknowledger);
    scheduler->setChannel(QStringLiteral("email"), std::make_unique<EmailChannel>(settings.smtp));
    scheduler->setChannel(QStringLiteral("command"), std::make_unique<CommandChannel>());
    scheduler->setChannel(QStringLiteral("webhook"), std::make_unique<WebhookChannel>());
    // Only a monitor that shows notifications connects to the session bus.
    const bool desktop = std::any_of(settings.groups.begin(), settings.groups.end(),
                                     [](const monitor::NotifyGroup& g) { return g.desktop; });
    if (desktop) {
        // The channel belongs to the scheduler, so its callback holds a plain pointer back. The
        // pointer stays good when the scheduler is returned, since only the ownership moves, not
        // the object.
        DeliveryScheduler* owner = scheduler.get();
        scheduler->setChannel(QStringLiteral("desktop"),
                              std::make_unique<DesktopChannel>([owner](qint64 alarmId) {
                                  owner->acknowledgeFromDesktop(alarmId);
                              }));
    }
    return scheduler;
}

} // namespace korvalo
