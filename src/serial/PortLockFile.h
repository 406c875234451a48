#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

namespace korvalo {

// Where serial lock files ("LCK..ttyUSB0") are looked for, and the folders of links that give
// a device other names (each name has its own lock file).
struct PortLockPlaces {
    QStringList lockDirs;
    QStringList aliasDirs;

    // $KORVALO_LOCK_DIR when set, else the folders QSerialPort locks in; the links under
    // /dev/serial/by-id and /dev/serial/by-path.
    static PortLockPlaces system();
};

// What a lock file says: the holder's pid on the first line (UUCP pads it with spaces), and in
// QLockFile's form the program's name on the second.
struct PortLockContent {
    qint64 pid = 0;
    QString program;
};

// The process behind a lock file that is not stale.
struct PortLockHolder {
    qint64 pid = 0;
    QString program; // its name now (/proc/PID/comm), else the lock's; empty when unknown
    QString lockFile;
};

// Lock files are small; anything longer than this is not one of them.
inline constexpr qsizetype kMaxLockFileBytes = 1024;

// Nothing when the text is not a lock file: no first line of digits, pid 0 or out of range, or
// longer than kMaxLockFileBytes. A program name with control characters is dropped.
std::optional<PortLockContent> parsePortLock(const QByteArray& text);

// The lock file's name for a device path as QSerialPort forms it: the path below /dev/ (or the
// whole path), '/' written as '_', after "LCK..".
QString portLockFileName(const QString& devicePath);

// The live holder of a lock file of devicePath (under its own name, its link target's or any
// alias's in places.aliasDirs), the first found in places.lockDirs order. A lock whose pid is
// gone, or now runs another program than the lock names, is stale and not a holder. Lock files
// are read without following a symbolic link and only when regular and small.
std::optional<PortLockHolder> findPortLockHolder(const QString& devicePath,
                                                 const PortLockPlaces& places);

} // namespace korvalo
