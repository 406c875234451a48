/*
 * Finds the program that holds a serial device by reading its lock file in each folder in turn;
 * the first one that names a running process gives the answer.
 */
#include "serial/SerialLockHolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <csignal>

namespace korvalo {

namespace {

// "/dev/ttyUSB0" → "LCK..ttyUSB0", "/dev/pts/3" → "LCK..pts_3".
QString lockFileName(const QString& devicePath) {
    // A path outside /dev keeps only its file name: "/tmp/line0" gives "LCK..line0".
    QString name = devicePath.startsWith(QStringLiteral("/dev/"))
                       ? devicePath.mid(5)
                       : QFileInfo(devicePath).fileName();
    name.replace(QLatin1Char('/'), QLatin1Char('_'));
    return QStringLiteral("LCK..") + name;
}

bool isRunning(qint64 pid) {
    // Signal 0 only tests whether the process exists; EPERM means it does but belongs to another
    // user. Zero or negative pids would address process groups.
    return pid > 0 && (::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM);
}

} // namespace

std::optional<SerialLockHolder> serialLockHolder(const QString& devicePath,
                                                 const QStringList& lockFolders) {
    const QString name = lockFileName(devicePath);
    for (const QString& folder : lockFolders) {
        QFile lock(QDir(folder).filePath(name));
        if (!lock.open(QIODevice::ReadOnly))
            continue;
        const QList<QByteArray> lines = lock.read(4096).split('\n');
        bool ok = false;
        SerialLockHolder holder;
        holder.pid = lines.value(0).trimmed().toLongLong(&ok);
        // A lock left by a dead process does not end the search; the next folder is tried.
        if (!ok || !isRunning(holder.pid))
            continue;
        holder.program = QString::fromLocal8Bit(lines.value(1).trimmed());
        if (holder.program.isEmpty()) {
            QFile comm(QStringLiteral("/proc/%1/comm").arg(holder.pid));
            if (comm.open(QIODevice::ReadOnly))
                holder.program = QString::fromLocal8Bit(comm.readAll().trimmed());
        }
        if (holder.program.isEmpty())
            holder.program = QStringLiteral("another program");
        return holder;
    }
    return std::nullopt;
}

} // namespace korvalo
