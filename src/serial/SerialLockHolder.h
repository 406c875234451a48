#pragma once

// Who holds a serial port: the lock file QSerialPort leaves while a program has the port open
// ("LCK..ttyUSB0" in /run/lock, holding the program's pid and name on its first two lines).

#include <QString>
#include <QStringList>

#include <optional>

namespace korvalo {

struct SerialLockHolder {
    qint64 pid = 0;
    QString program; // "korvalo-monitor"
};

// The program holding devicePath's lock, when its lock file is there and the program runs.
std::optional<SerialLockHolder> serialLockHolder(
    const QString& devicePath,
    const QStringList& lockFolders = {QStringLiteral("/run/lock"), QStringLiteral("/var/lock")});

} // namespace korvalo
