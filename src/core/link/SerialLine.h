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
};

// A serial line as the packet exchange needs it. Implementations: the real port (QSerialPort),
// an in-process line joined to the simulated recorder, and a recording fake for tests.
// All calls are blocking and made from one thread (the link thread).
class SerialLine {
public:
    virtual ~SerialLine() = default;

    virtual bool isOpen() const = 0;
    // Applies new line settings. Bytes still queued for output are sent first, so none of them
    // goes out with the new parity.
    virtual bool setSettings(const LineSettings& settings) = 0;
    virtual bool write(const QByteArray& bytes) = 0;
    // Waits until every written byte is on the wire (or the timeout passes).
    virtual bool drain(std::chrono::milliseconds timeout) = 0;
    // Drops whatever input is waiting.
    virtual void discardInput() = 0;
    virtual qint64 bytesAvailable() = 0;
    virtual QByteArray readAll() = 0;
    // Waits up to timeout for input to arrive; true when some is waiting.
    virtual bool waitForData(std::chrono::milliseconds timeout) = 0;
    // True once the line has failed for good (cable pulled, device gone); the link is lost.
    virtual bool failed() const = 0;
    virtual QString errorString() const = 0;
};

} // namespace korvalo
