#pragma once

// One way of telling a person (e-mail, a command, a webhook, the desktop): it takes a message
// for one target and reports how it went, without keeping the caller waiting.

#include "core/monitor/AlarmNotice.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>

namespace korvalo::notify {

struct DeliveryTarget {
    QString channel;     // "email", "command", "webhook", "desktop"
    QString text;        // the address, program line, URL or "session bus"
    QStringList command; // the program and its arguments, for "command"

    bool operator==(const DeliveryTarget& other) const {
        return channel == other.channel && text == other.text;
    }
};

struct OutgoingMessage {
    monitor::AlarmNotice notice;
    monitor::NoticeState state = monitor::NoticeState::Raised;
    DeliveryTarget target;
    QDateTime time; // when it is sent, by the monitor's clock
};

class DeliveryChannel {
public:
    // "sent", or what failed; may be called on another thread.
    using Done = std::function<void(const QString& outcome)>;

    virtual ~DeliveryChannel() = default;
    // Returns at once; `done` is called exactly once, unless the channel is destroyed first.
    virtual void send(const OutgoingMessage& message, Done done) = 0;
};

// The outcome of a message that went through.
inline constexpr char kSent[] = "sent";

} // namespace korvalo::notify
