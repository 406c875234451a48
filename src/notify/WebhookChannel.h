#pragma once

// webhook=: an HTTP POST of the alarm as JSON, through libcurl; a 2xx answer is "sent".

#include "notify/DeliveryChannel.h"
#include "notify/SerialWorker.h"

#include <chrono>

namespace korvalo::notify {

inline constexpr std::chrono::seconds kWebhookTimeout{10};

class WebhookChannel final : public DeliveryChannel {
public:
    void send(const OutgoingMessage& message, Done done) override;

private:
    SerialWorker m_worker;
};

} // namespace korvalo::notify
