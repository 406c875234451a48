#pragma once

#include "recorder/SimFaults.h"
#include "recorder/SimRecorder.h"

#include <QByteArray>
#include <QDateTime>

#include <chrono>
#include <functional>
#include <optional>

namespace korvalo::sim {

// A reply as the recorder puts it on the line.
struct SimReply {
    QByteArray bytes;
    std::chrono::microseconds delay{0};    // before the first byte
    std::chrono::microseconds byteTime{0}; // between bytes (0: all at once)
    bool cableGoneAfter = false;           // the line dies once these bytes are out
};

// The recorder behind a line: reads the incoming byte stream (address byte, then a frame of the
// length its code implies), checks the frame, asks the model for the reply and applies the
// fault knobs. Over a pseudo-terminal parity is not known, so the address byte is told apart
// from frame bytes by the framing alone, and a pause in mid-frame starts over.
class SimDevice {
public:
    using SteadyTime = std::chrono::steady_clock::time_point;
    static constexpr auto kFrameGapReset = std::chrono::milliseconds{200};

    explicit SimDevice(SimRecorder& recorder);

    SimFaults& faults() { return m_faults; }
    SimRecorder& recorder() { return m_recorder; }
    // Where the recorder's clock comes from before each request (default: the local clock).
    void setWallClock(std::function<QDateTime()> clock) { m_wallClock = std::move(clock); }

    // Feeds received bytes. markParity: true for bytes sent with mark parity, false for space,
    // nullopt when the line cannot tell. Returns the replies the bytes completed.
    std::vector<SimReply> receive(const QByteArray& bytes, std::optional<bool> markParity,
                                  SteadyTime at);

    int requestsAnswered() const { return m_answered; }
    int framesRejected() const { return m_rejected; }
    bool cablePulled() const { return m_cablePulled; }
    // Frames received so far, in order (checked ones only).
    const QList<QByteArray>& requests() const { return m_requests; }

private:
    void feed(char byte, std::optional<bool> markParity, std::vector<SimReply>& replies);
    std::optional<SimReply> complete(const QByteArray& frame);

    SimRecorder& m_recorder;
    SimFaults m_faults;
    std::function<QDateTime()> m_wallClock;
    bool m_addressed = false;
    QByteArray m_frame;
    std::optional<SteadyTime> m_lastByte;
    int m_answered = 0;
    int m_rejected = 0;
    bool m_cablePulled = false;
    QList<QByteArray> m_requests;
};

// Position of a frame's checksum (the two long writes end with one more zero byte).
int checksumPosition(uint8_t code, int frameLength);

} // namespace korvalo::sim
