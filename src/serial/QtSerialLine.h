#pragma once

#include "core/link/SerialLine.h"
#include "serial/PortLockFile.h"

#include <QString>

#include <memory>

class QSerialPort;

namespace korvalo {

// Why a port could not be opened, in words the operator can act on.
struct SerialOpenFailure {
    enum class Kind { None, NotFound, PermissionDenied, Busy, Other };
    Kind kind = Kind::None;
    QString devicePath;
    QString systemReason; // the system's own words ("Permission denied")
    QString owningGroup;  // group that owns the device, when it could be read
    qint64 holderPid = 0; // Busy: the process whose lock file holds the port, when known
    QString holderProgram;

    bool ok() const { return kind == Kind::None; }
    // Busy, and the holder is the monitoring service.
    bool heldByMonitor() const;
    // One line: the device, the reason and, for a permission error, what to do about it.
    QString message() const;
};

// The real serial port behind the SerialLine interface (QSerialPort). Create, open and use it
// on one thread, the link thread: the port object is made inside open() on the calling thread.
// A read or resource error (USB adapter pulled, pseudo-terminal's other end gone) closes the
// port at once and the line reports failed() from then on.
class QtSerialLine final : public SerialLine {
public:
    // Lock files of the device are looked for in places before the port is opened.
    explicit QtSerialLine(PortLockPlaces places = PortLockPlaces::system());
    ~QtSerialLine() override;
    QtSerialLine(const QtSerialLine&) = delete;
    QtSerialLine& operator=(const QtSerialLine&) = delete;

    // Opens devicePath with settings (9600 8N1 space parity unless told otherwise). A port whose
    // lock file names a live process other than this one is refused as Busy without opening.
    // On failure the returned reason is also what errorString() gives.
    SerialOpenFailure open(const QString& devicePath,
                           const LineSettings& settings = kFrameSettings);
    void close();
    QString devicePath() const { return m_devicePath; }

    bool isOpen() const override;
    bool setSettings(const LineSettings& settings) override;
    bool write(const QByteArray& bytes) override;
    bool drain(std::chrono::milliseconds timeout) override;
    void discardInput() override;
    qint64 bytesAvailable() override;
    QByteArray readAll() override;
    bool waitForData(std::chrono::milliseconds timeout) override;
    bool failed() const override { return m_failed; }
    QString errorString() const override { return m_errorString; }
    bool setModemLines(bool rts, bool dtr) override;

    // The port's file descriptor, -1 when closed (tests read its termios flags).
    int handle() const;
    // True when the device is a pseudo-terminal, which carries no parity at all.
    bool isPseudoTerminal() const { return m_pseudoTerminal; }
    // How many read and resource errors were seen since open (a flood would show here).
    int errorsSeen() const { return m_errorsSeen; }

private:
    void onPortError(int error);
    void failAndClose(const QString& reason);
    bool applyLineSettings(const LineSettings& settings);
    void pullInput();
    void closeFailedPort();

    PortLockPlaces m_lockPlaces;
    std::unique_ptr<QSerialPort> m_port;
    QString m_devicePath;
    QString m_errorString;
    bool m_failed = false;
    bool m_pseudoTerminal = false;
    int m_errorsSeen = 0;
};

} // namespace korvalo
