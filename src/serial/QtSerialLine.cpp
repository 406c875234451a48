/*
 * Drives a real serial port through QSerialPort for the link. open() looks for another process's
 * lock file, opens the port without parity, then has setSettings() write the termios flags and
 * read them back. discardInput(), bytesAvailable() and readAll() first fetch waiting bytes with
 * pullInput(), which also brings errors to light. A read or resource error sets m_failed, which
 * holds until the next open(): isOpen() is false at once, and the port itself is closed when
 * control has left its notification handling.
 */
#include "serial/QtSerialLine.h"

#include "core/link/LinkLogging.h"
#include "serial/LineTermios.h"
#include "serial/TermiosParity.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSerialPort>
#include <QTimer>

#include <grp.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>
#include <utility>

namespace korvalo {

namespace {

// Limit for one wait in write(), not for the whole call: each wait that sees bytes leave starts
// the 500 ms afresh.
constexpr auto kWriteTimeout = std::chrono::milliseconds{500};
constexpr auto kOpenDrainTimeout = std::chrono::milliseconds{100};
// Unix98 pseudo-terminal slaves use character majors 136 .. 143.
constexpr unsigned kFirstPtyMajor = 136;
constexpr unsigned kLastPtyMajor = 143;
// Enough rounds to empty the kernel's input queue into the port's buffer.
constexpr int kMaxPullRounds = 64;
// The monitoring service's program name, as its lock files and /proc name it.
const QLatin1String kMonitorProgram("korvalo-monitor");

QString systemText(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

// Asks in turn whether the path can be looked up, whether we may read and write it, and only then
// what the port said. The order matters, as the port reports a device held by someone else as a
// permission error too.
SerialOpenFailure diagnoseOpenFailure(const QString& path, const QSerialPort& port) {
    SerialOpenFailure failure;
    failure.devicePath = path;
    const QByteArray native = path.toLocal8Bit();
    struct stat info {};
    if (::stat(native.constData(), &info) != 0) {
        failure.kind = errno == EACCES ? SerialOpenFailure::Kind::PermissionDenied
                                       : SerialOpenFailure::Kind::NotFound;
        failure.systemReason = systemText(errno);
        return failure;
    }
    // Read before the access check so that a permission failure can name the group; without an
    // entry message() falls back to dialout.
    if (const group* owner = ::getgrgid(info.st_gid))
        failure.owningGroup = QString::fromLocal8Bit(owner->gr_name);
    if (::access(native.constData(), R_OK | W_OK) != 0 && errno == EACCES) {
        failure.kind = SerialOpenFailure::Kind::PermissionDenied;
        failure.systemReason = systemText(EACCES);
        return failure;
    }
    switch (port.error()) {
    case QSerialPort::DeviceNotFoundError:
        failure.kind = SerialOpenFailure::Kind::NotFound;
        break;
    case QSerialPort::PermissionError:
        // Readable and writable for us, so another program holds it (a lock or exclusive open).
        failure.kind = SerialOpenFailure::Kind::Busy;
        break;
    default:
        failure.kind = SerialOpenFailure::Kind::Other;
        break;
    }
    failure.systemReason = port.errorString();
    return failure;
}

void nameHolder(SerialOpenFailure& failure, const PortLockHolder& holder) {
    qCDebug(linkLog, "port \"%s\": lock file %s names pid %lld (%s)",
            qUtf8Printable(failure.devicePath), qUtf8Printable(holder.lockFile),
            static_cast<long long>(holder.pid), qUtf8Printable(holder.program));
    failure.holderPid = holder.pid;
    failure.holderProgram = holder.program;
}

// Another process's lock on an existing device: refused as the port itself would be.
std::optional<SerialOpenFailure> heldByAnother(const QString& path, const PortLockPlaces& places) {
    // A lock file can outlive an unplugged device; letting this case through makes the open
    // attempt report NotFound rather than Busy.
    if (!QFileInfo::exists(path))
        return std::nullopt;
    const std::optional<PortLockHolder> holder = findPortLockHolder(path, places);
    // Our own lock does not count as another's, so the open goes ahead and the port decides.
    if (!holder || holder->pid == QCoreApplication::applicationPid())
        return std::nullopt;
    SerialOpenFailure failure;
    failure.kind = SerialOpenFailure::Kind::Busy;
    failure.devicePath = path;
    failure.systemReason = systemText(EBUSY);
    nameHolder(failure, *holder);
    return failure;
}

bool isPseudoTerminalDevice(const QString& path) {
    struct stat info {};
    if (::stat(path.toLocal8Bit().constData(), &info) != 0 || !S_ISCHR(info.st_mode))
        return false;
    // The bounds are inclusive: major 136 counts as a pseudo-terminal, while 188, the usual major
    // of USB adapters, does not.
    const unsigned deviceMajor = major(info.st_rdev);
    return deviceMajor >= kFirstPtyMajor && deviceMajor <= kLastPtyMajor;
}

} // namespace

bool SerialOpenFailure::heldByMonitor() const {
    return kind == Kind::Busy && holderPid > 0 && holderProgram == kMonitorProgram;
}

// No failure gives an empty text, and the monitor gets a short sentence without the system's
// reason. Otherwise path and reason come first, then advice by kind.
QString SerialOpenFailure::message() const {
    if (ok())
        return {};
    if (heldByMonitor())
        return QStringLiteral("%1 is in use by %2 (pid %3)")
            .arg(devicePath, kMonitorProgram)
            .arg(holderPid);
    QString text = devicePath + QStringLiteral(": ") + systemReason;
    switch (kind) {
    case Kind::PermissionDenied:
        text += QStringLiteral(". To use the port, join the group that owns the device (%1) "
                               "and log in again.")
                    .arg(owningGroup.isEmpty() ? QStringLiteral("usually dialout") : owningGroup);
        break;
    case Kind::Busy:
        text += QStringLiteral(". The port is in use by another program");
        if (holderPid > 0)
            text += holderProgram.isEmpty()
                        ? QStringLiteral(" (pid %1)").arg(holderPid)
                        : QStringLiteral(" (pid %1, %2)").arg(holderPid).arg(holderProgram);
        text += QLatin1Char('.');
        break;
    case Kind::NotFound:
        text += QStringLiteral(". Check that the recorder's cable or adapter is plugged in.");
        break;
    case Kind::None:
    case Kind::Other:
        break;
    }
    return text;
}

QtSerialLine::QtSerialLine(PortLockPlaces places) : m_lockPlaces(std::move(places)) {}

QtSerialLine::~QtSerialLine() {
    close();
}

SerialOpenFailure QtSerialLine::open(const QString& devicePath, const LineSettings& settings) {
    close();
    m_devicePath = devicePath;
    m_failed = false;
    m_errorsSeen = 0;
    m_errorString.clear();
    // QSerialPort would refuse a held port too, but without saying who holds it.
    if (std::optional<SerialOpenFailure> held = heldByAnother(devicePath, m_lockPlaces)) {
        m_errorString = held->message();
        return *held;
    }
    m_port = std::make_unique<QSerialPort>();
    m_port->setPortName(devicePath);
    m_port->setBaudRate(settings.baud);
    m_port->setDataBits(QSerialPort::Data8);
    m_port->setStopBits(QSerialPort::OneStop);
    m_port->setFlowControl(QSerialPort::NoFlowControl);
    // The port refuses to open with even or space parity over a mark/space bit another program
    // left set; opened without parity, setSettings below then writes the whole line state.
    m_port->setParity(QSerialPort::NoParity);
    if (!m_port->open(QIODevice::ReadWrite)) {
        SerialOpenFailure failure = diagnoseOpenFailure(devicePath, *m_port);
        // The lock may have been taken since the check above, so the holder is looked up once
        // more.
        if (failure.kind == SerialOpenFailure::Kind::Busy) {
            if (const auto holder = findPortLockHolder(devicePath, m_lockPlaces))
                nameHolder(failure, *holder);
        }
        m_errorString = failure.message();
        m_port.reset();
        return failure;
    }
    // Must be known before setSettings(), since the flags to write and the check of them depend on
    // it.
    m_pseudoTerminal = isPseudoTerminalDevice(devicePath);
    // Connected only after the open succeeded, so errors of the attempt itself reach
    // diagnoseOpenFailure and not onPortError. With the port as context the connection ends with
    // it.
    QObject::connect(m_port.get(), &QSerialPort::errorOccurred, m_port.get(),
                     [this](QSerialPort::SerialPortError error) { onPortError(error); });
    if (!setSettings(settings)) {
        SerialOpenFailure failure;
        failure.kind = SerialOpenFailure::Kind::Other;
        failure.devicePath = devicePath;
        failure.systemReason = m_errorString;
        m_errorString = failure.message();
        close();
        return failure;
    }
    // What came in before the settings were in force may have been read at the wrong speed or
    // parity, so it is dropped.
    m_port->clear(QSerialPort::AllDirections);
    return {};
}

// Signals are cut first so that closing cannot call back into this object. m_failed and
// m_errorString are kept, so the reason can still be asked for afterwards.
void QtSerialLine::close() {
    if (!m_port)
        return;
    QObject::disconnect(m_port.get(), nullptr, nullptr, nullptr);
    if (m_port->isOpen())
        m_port->close();
    m_port.reset();
}

void QtSerialLine::onPortError(int error) {
    if (error != QSerialPort::ReadError && error != QSerialPort::ResourceError)
        return;
    ++m_errorsSeen;
    // The port keeps reporting readable and failing reads; stop listening now and close as
    // soon as control is back outside the port's own notification.
    failAndClose(m_devicePath + QStringLiteral(": ") + m_port->errorString());
}

// The first reason wins, and m_failed makes isOpen() false at once although the port stays open
// until the event loop runs. The timer has the port as its context, so it does not fire on a port
// that close() has destroyed meanwhile.
void QtSerialLine::failAndClose(const QString& reason) {
    if (!m_failed) {
        m_failed = true;
        m_errorString = reason;
    }
    if (m_port && m_port->isOpen()) {
        QSerialPort* port = m_port.get();
        QObject::disconnect(port, &QSerialPort::errorOccurred, nullptr, nullptr);
        QTimer::singleShot(0, port, [port] {
            if (port->isOpen())
                port->close();
        });
    }
}

bool QtSerialLine::isOpen() const {
    return m_port && m_port->isOpen() && !m_failed;
}

// Waiting output goes out first, or the tail of the last message would be sent with the new speed
// and parity.
bool QtSerialLine::setSettings(const LineSettings& settings) {
    if (!isOpen())
        return false;
    if (!drain(kOpenDrainTimeout))
        return false;
    // The port object sets the speed (it knows the custom-speed calls); every other flag is
    // written here in full and read back, as its own setters leave earlier bits behind.
    if (!m_port->setBaudRate(settings.baud)) {
        m_errorString = m_devicePath + QStringLiteral(": ") + m_port->errorString();
        return false;
    }
    return applyLineSettings(settings);
}

bool QtSerialLine::applyLineSettings(const LineSettings& settings) {
    const int fd = m_port->handle();
    termios tio{};
    if (::tcgetattr(fd, &tio) != 0) {
        m_errorString = m_devicePath + QStringLiteral(": ") + systemText(errno);
        return false;
    }
    const termios wanted = withLineSettings(tio, settings, m_pseudoTerminal);
    if (lineSettingsHeld(tio, wanted))
        return true;
    // tcsetattr reports success when it could make any one of the changes, so the flags are read
    // back and compared.
    if (::tcsetattr(fd, TCSANOW, &wanted) != 0 || ::tcgetattr(fd, &tio) != 0) {
        m_errorString = m_devicePath + QStringLiteral(": ") + systemText(errno);
        return false;
    }
    if (lineSettingsHeld(tio, wanted))
        return true;
    const bool parityHeld = m_pseudoTerminal || parityFlagsMatch(tio.c_cflag, settings.parity);
    m_errorString = m_devicePath + (parityHeld ? QStringLiteral(": the port does not take these "
                                                                "line settings")
                                               : QStringLiteral(": the port does not take "
                                                                "mark/space parity"));
    return false;
}

// Returns true once the port's buffer has gone to the driver, which is not yet the wire; drain()
// waits for that. An error signalled inside a wait sets m_failed, hence the checks after it.
bool QtSerialLine::write(const QByteArray& bytes) {
    if (!isOpen())
        return false;
    if (m_port->write(bytes) != bytes.size())
        return false;
    while (m_port->bytesToWrite() > 0) {
        if (!m_port->waitForBytesWritten(int(kWriteTimeout.count())) || m_failed)
            return false;
    }
    return !m_failed;
}

// Two buffers empty in turn: the port's own, then the driver's, as tcdrain knows only bytes
// already handed over. The timeout applies to each wait of the first stage. On a pseudo-terminal
// the result of tcdrain is not counted.
bool QtSerialLine::drain(std::chrono::milliseconds timeout) {
    if (!isOpen())
        return false;
    while (m_port->bytesToWrite() > 0) {
        if (!m_port->waitForBytesWritten(int(timeout.count())))
            return false;
    }
    // Bytes handed to the driver may still sit in the UART; wait until they are on the wire.
    return ::tcdrain(m_port->handle()) == 0 || m_pseudoTerminal;
}

void QtSerialLine::pullInput() {
    if (!m_port || !m_port->isOpen() || m_failed)
        return;
    // A wait of 0 ms only polls: each round moves what the kernel has into the port's buffer, so
    // input arrives without the event loop. The limit on rounds keeps a sender that never pauses
    // from holding the caller here.
    for (int round = 0; round < kMaxPullRounds && m_port->waitForReadyRead(0); ++round) {
        if (m_failed)
            break;
    }
    closeFailedPort();
}

// Called outside the port's notification handling, where closing it is safe.
void QtSerialLine::closeFailedPort() {
    if (m_failed && m_port && m_port->isOpen())
        m_port->close();
}

void QtSerialLine::discardInput() {
    pullInput();
    if (m_port && m_port->isOpen()) {
        m_port->clear(QSerialPort::Input);
        m_port->readAll();
    }
}

qint64 QtSerialLine::bytesAvailable() {
    pullInput();
    return m_port && m_port->isOpen() ? m_port->bytesAvailable() : 0;
}

QByteArray QtSerialLine::readAll() {
    pullInput();
    return m_port && m_port->isOpen() ? m_port->readAll() : QByteArray();
}

// Waits for new bytes; those already in the port's buffer do not end the wait, so ask
// bytesAvailable() first.
bool QtSerialLine::waitForData(std::chrono::milliseconds timeout) {
    if (!isOpen())
        return false;
    const bool arrived = m_port->waitForReadyRead(int(timeout.count()));
    if (m_failed) {
        closeFailedPort();
        return false;
    }
    if (!arrived) {
        // No data by the deadline is normal and leaves the line open. An error already signalled
        // during the wait was caught by the check above, so it is not counted twice.
        const auto error = m_port->error();
        if (error != QSerialPort::NoError && error != QSerialPort::TimeoutError)
            onPortError(error);
        closeFailedPort();
    }
    return arrived && !m_failed;
}

bool QtSerialLine::setModemLines(bool rts, bool dtr) {
    if (!isOpen())
        return false;
    return m_port->setRequestToSend(rts) && m_port->setDataTerminalReady(dtr);
}

int QtSerialLine::handle() const {
    return m_port && m_port->isOpen() ? int(m_port->handle()) : -1;
}

} // namespace korvalo
