#include "serial/PortLockFile.h"

#include <QDir>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <limits>

namespace korvalo {

namespace {

// The folders QSerialPort tries, in its order; it locks in the first readable one that holds
// the lock file already or may be written.
const QStringList kSerialPortLockDirs = {QStringLiteral("/var/lock"),
                                         QStringLiteral("/etc/locks"),
                                         QStringLiteral("/var/spool/locks"),
                                         QStringLiteral("/var/spool/uucp"),
                                         QStringLiteral("/tmp"),
                                         QStringLiteral("/var/tmp"),
                                         QStringLiteral("/var/lock/lockdev"),
                                         QStringLiteral("/run/lock")};
constexpr int kMaxProgramNameLength = 255;
constexpr qsizetype kMaxProcTextBytes = 4096;
const QLatin1String kDeletedSuffix(" (deleted)");

class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : m_fd(fd) {}
    ~FileDescriptor() {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return m_fd; }

private:
    int m_fd;
};

// Reads up to limit + 1 bytes, so a caller sees when a file is longer than it takes.
QByteArray readAtMost(int fd, qsizetype limit) {
    QByteArray bytes;
    char buffer[512];
    while (bytes.size() <= limit) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        bytes.append(buffer, qsizetype(got));
    }
    return bytes.left(limit + 1);
}

// The lock file's text, read only when it is a regular file right in the folder.
std::optional<QByteArray> readLockFile(const QString& dir, const QString& name) {
    const FileDescriptor dirFd(
        ::open(QFile::encodeName(dir).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dirFd.get() < 0)
        return std::nullopt;
    const FileDescriptor fd(::openat(dirFd.get(), QFile::encodeName(name).constData(),
                                     O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    struct stat info {};
    if (fd.get() < 0 || ::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode) ||
        info.st_size > kMaxLockFileBytes)
        return std::nullopt;
    return readAtMost(fd.get(), kMaxLockFileBytes);
}

QByteArray readProcText(qint64 pid, const char* entry) {
    const QByteArray path = "/proc/" + QByteArray::number(pid) + '/' + entry;
    const FileDescriptor fd(::open(path.constData(), O_RDONLY | O_CLOEXEC));
    return fd.get() < 0 ? QByteArray() : readAtMost(fd.get(), kMaxProcTextBytes);
}

bool processExists(qint64 pid) {
    // Signal 0 only checks; a process of another user (a system service) answers EPERM.
    return ::kill(pid_t(pid), 0) == 0 || errno == EPERM;
}

// The file name of the program the process runs, as QLockFile writes it; empty when the
// process belongs to someone we may not look at.
QString executableName(qint64 pid) {
    const QByteArray link = "/proc/" + QByteArray::number(pid) + "/exe";
    char target[4096];
    const ssize_t length = ::readlink(link.constData(), target, sizeof target - 1);
    if (length <= 0)
        return {};
    QString path = QFile::decodeName(QByteArray(target, qsizetype(length)));
    // A program replaced by an upgrade while it runs.
    if (path.endsWith(kDeletedSuffix))
        path.chop(kDeletedSuffix.size());
    return QFileInfo(path).fileName();
}

QString printableName(const QByteArray& bytes) {
    QString name = QString::fromUtf8(bytes).trimmed();
    if (name.size() > kMaxProgramNameLength)
        return {};
    for (const QChar c : name) {
        if (!c.isPrint())
            return {};
    }
    return name;
}

// Every lock file name the device may be locked under: the path given, its link target and
// the aliases that lead to the same device.
QStringList lockNamesOf(const QString& devicePath, const QStringList& aliasDirs) {
    QStringList names{portLockFileName(devicePath)};
    const QString device = QFileInfo(devicePath).canonicalFilePath();
    if (device.isEmpty())
        return names;
    names << portLockFileName(device);
    for (const QString& aliasDir : aliasDirs) {
        const QFileInfoList links = QDir(aliasDir).entryInfoList(QDir::System | QDir::Files);
        for (const QFileInfo& link : links) {
            if (link.isSymLink() && link.canonicalFilePath() == device)
                names << portLockFileName(link.absoluteFilePath());
        }
    }
    names.removeDuplicates();
    return names;
}

// The folder QSerialPort would keep this lock file in.
QString lockDirFor(const QString& name, const QStringList& lockDirs) {
    for (const QString& dir : lockDirs) {
        const QByteArray native = QFile::encodeName(dir);
        if (::access(native.constData(), R_OK) != 0)
            continue;
        if (QFileInfo::exists(dir + QLatin1Char('/') + name) ||
            ::access(native.constData(), W_OK) == 0)
            return dir;
    }
    return {};
}

std::optional<PortLockHolder> liveHolder(const QString& dir, const QString& name) {
    const std::optional<QByteArray> text = readLockFile(dir, name);
    if (!text)
        return std::nullopt;
    const std::optional<PortLockContent> lock = parsePortLock(*text);
    if (!lock || !processExists(lock->pid))
        return std::nullopt;
    // The pid was given to another program since the lock was written.
    const QString running = executableName(lock->pid);
    if (!lock->program.isEmpty() && !running.isEmpty() && running != lock->program)
        return std::nullopt;
    PortLockHolder holder;
    holder.pid = lock->pid;
    holder.program = printableName(readProcText(lock->pid, "comm"));
    if (holder.program.isEmpty())
        holder.program = lock->program;
    holder.lockFile = dir + QLatin1Char('/') + name;
    return holder;
}

} // namespace

PortLockPlaces PortLockPlaces::system() {
    PortLockPlaces places;
    const QString chosen = qEnvironmentVariable("KORVALO_LOCK_DIR");
    places.lockDirs = chosen.isEmpty() ? kSerialPortLockDirs : QStringList{chosen};
    places.aliasDirs = {QStringLiteral("/dev/serial/by-id"), QStringLiteral("/dev/serial/by-path")};
    return places;
}

std::optional<PortLockContent> parsePortLock(const QByteArray& text) {
    if (text.size() > kMaxLockFileBytes)
        return std::nullopt;
    const QList<QByteArray> lines = text.split('\n');
    const QByteArray pidText = lines.value(0).trimmed();
    if (pidText.isEmpty())
        return std::nullopt;
    for (const char c : pidText) {
        if (c < '0' || c > '9')
            return std::nullopt;
    }
    bool ok = false;
    const qint64 pid = pidText.toLongLong(&ok);
    if (!ok || pid <= 0 || pid > std::numeric_limits<pid_t>::max())
        return std::nullopt;
    return PortLockContent{pid, printableName(lines.value(1))};
}

QString portLockFileName(const QString& devicePath) {
    const QLatin1String devPrefix("/dev/");
    QString name = devicePath.startsWith(devPrefix) ? devicePath.mid(devPrefix.size()) : devicePath;
    name.replace(QLatin1Char('/'), QLatin1Char('_'));
    return QStringLiteral("LCK..") + name;
}

std::optional<PortLockHolder> findPortLockHolder(const QString& devicePath,
                                                 const PortLockPlaces& places) {
    if (devicePath.isEmpty())
        return std::nullopt;
    for (const QString& name : lockNamesOf(devicePath, places.aliasDirs)) {
        const QString dir = lockDirFor(name, places.lockDirs);
        if (dir.isEmpty())
            continue;
        if (auto holder = liveHolder(dir, name))
            return holder;
    }
    return std::nullopt;
}

} // namespace korvalo
