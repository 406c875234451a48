#pragma once

#include <QByteArray>
#include <QString>

#include <chrono>

namespace korvalo {

enum class Parity { None, Even, Odd, Mark, Space };

struct LineSettings {
    int baud = 9600;
    Parity parity = Parity::None;
    int dataBits = 8;
    int stopBits = 1;

    friend bool operator==(const LineSettings&, const LineSettings&) = default;
};

// The two settings of a recorder request: the address byte goes out with mark parity, the
// frame with space parity.
inline constexpr LineSettings kAddressSettings{9600, Parity::Mark, 8, 1};
inline constexpr LineSettings kFrameSettings{9600, Parity::Space, 8, 1};

// A serial line as the packet exchange needs it. Implementations: the real port (QtSerialLine),
// an in-process line joined to the simulated recorder (SimLine), and recording fakes in tests.
// All calls are blocking and made from one thread (the link thread).
class SerialLine {
public:
    virtual ~SerialLine() = default;

    virtual bool isOpen() const = 0;
    // Applies new line settings. Bytes still queued for output are sent first, so none of them
    // goes out with the new parity.
    virtual bool setSettings(const LineSettings& settings) = 0;
    // Queues bytes for output; false when the line refused them.
    virtual bool write(const QByteArray& bytes) = 0;
    // Waits until every written byte is on the wire (or the timeout passes).
    virtual bool drain(std::chrono::milliseconds timeout) = 0;
    // Drops whatever input is waiting.
    virtual void discardInput() = 0;
    // Number of received bytes waiting to be read (looks at the device without blocking).
    virtual qint64 bytesAvailable() = 0;
    // Reads and removes every waiting byte.
    virtual QByteArray readAll() = 0;
    // Waits up to timeout for bytes beyond those already waiting; true when new ones arrived.
    virtual bool waitForData(std::chrono::milliseconds timeout) = 0;
    // True once the line has failed for good (cable pulled, device gone); the link is lost.
    virtual bool failed() const = 0;
    virtual QString errorString() const = 0;
    // Switches the RTS and DTR modem lines; lines without them accept and ignore it.
    virtual bool setModemLines(bool rts, bool dtr) {
        (void)rts;
        (void)dtr;
        return true;
    }
};

} // namespace korvalo
