#pragma once

// command=: the program started without a shell, the alarm in its environment
// (KORVALO_ALARM_*), killed when it runs longer than it may. Exit status 0 is "sent".

#include "notify/DeliveryChannel.h"
#include "notify/SerialWorker.h"

#include <chrono>

namespace korvalo::notify {

inline constexpr std::chrono::seconds kCommandTimeLimit{30};

class CommandChannel final : public DeliveryChannel {
public:
    explicit CommandChannel(std::chrono::milliseconds timeLimit = kCommandTimeLimit);
    void send(const OutgoingMessage& message, Done done) override;

private:
    std::chrono::milliseconds m_timeLimit;
    SerialWorker m_worker;
};

} // namespace korvalo::notify
