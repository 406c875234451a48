#pragma once

#include "core/link/PacketExchange.h"
#include "core/link/SerialLine.h"

#include <QByteArray>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace korvalo {

// Why a port could not be opened: one line for the operator with the device, the system's
// reason and, for a permission error, how to get access.
struct LineOpenError {
    QString message;
    bool permissionDenied = false;
    bool heldByMonitor = false; // the monitoring service has the port: a refusal, not a timeout
};

// A request builder of the Packet module bound to its arguments: fills the send buffer and
// returns the reply length (0: nothing to send).
using RequestBuilder = std::function<int16_t(QByteArray& sendBuf)>;

// A request already built: the frame and the reply length its builder returned (0: nothing
// to send, the try fails).
struct Request {
    QByteArray frame;
    int replyLength = 0;
};

// The link thread's hold on the port: the open line and the packet exchange over it. Lives on
// the link thread; jobs get it by reference and must not keep it.
class LinkSession {
public:
    // Opens devicePath; returns nullptr and fills error when it cannot be opened. Called on the
    // link thread.
    using LineFactory =
        std::function<std::unique_ptr<SerialLine>(const QString& devicePath, LineOpenError& error)>;

    explicit LinkSession(LineFactory factory, LinkClock& clock = steadyLinkClock());
    ~LinkSession();

    // Closes the port if open, then opens devicePath.
    bool open(const QString& devicePath, LineOpenError* error = nullptr);
    // Switches RTS and DTR off and closes the port. Nothing happens when none is open.
    void close();
    bool isOpen() const;
    QString devicePath() const { return m_devicePath; }
    // The open line, or nullptr.
    SerialLine* line() { return m_line.get(); }
    // The exchange state (send and receive buffers, trace) of this port.
    PacketSession& packets() { return m_packets; }

    // The retry rule: builds and exchanges up to three times, pausing after each failed try.
    // Returns the checked reply (RecvBuf), or nothing.
    std::optional<QByteArray> request(const RequestBuilder& build,
                                      std::chrono::milliseconds pause = kRetryPause);
    std::optional<QByteArray> request(const Request& built,
                                      std::chrono::milliseconds pause = kRetryPause);

    // The line has failed for good (pulled cable, vanished device).
    bool lineFailed() const { return m_line && m_line->failed(); }

private:
    LineFactory m_factory;
    std::unique_ptr<SerialLine> m_line;
    QString m_devicePath;
    PacketSession m_packets;
};

} // namespace korvalo
