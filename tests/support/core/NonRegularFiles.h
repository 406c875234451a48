#pragma once

// Targets no writer may replace, made where a test names them: a FIFO, a character device
// node (the same device as /dev/null) and a directory.

#include <QDir>
#include <QFile>
#include <QString>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>
#include <ostream>
#include <string>

namespace korvalo::testing {

enum class NonRegularFile { Fifo, CharacterDevice, Directory };

inline const char* nonRegularFileName(NonRegularFile kind) {
    switch (kind) {
    case NonRegularFile::Fifo:
        return "fifo";
    case NonRegularFile::CharacterDevice:
        return "device";
    case NonRegularFile::Directory:
        return "directory";
    }
    return "";
}

inline void PrintTo(NonRegularFile kind, std::ostream* out) {
    *out << nonRegularFileName(kind);
}

inline dev_t nullDevice() {
    return makedev(1, 3);
}

// Makes the non-regular file at path. The reason it could not, for GTEST_SKIP, when making it
// needs what this process lacks (a device node needs root); nullopt once it is there.
inline std::optional<std::string> makeNonRegularFile(NonRegularFile kind, const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    int made = -1;
    switch (kind) {
    case NonRegularFile::Fifo:
        made = ::mkfifo(name.constData(), 0600);
        break;
    case NonRegularFile::CharacterDevice:
        if (::geteuid() != 0)
            return std::string("making a character device node with mknod needs root");
        made = ::mknod(name.constData(), S_IFCHR | 0600, nullDevice());
        break;
    case NonRegularFile::Directory:
        made = ::mkdir(name.constData(), 0700);
        break;
    }
    if (made != 0)
        return "cannot make the " + std::string(nonRegularFileName(kind)) + " " +
               name.toStdString() + ": " + std::strerror(errno);
    return std::nullopt;
}

// Whether path is still the non-regular file makeNonRegularFile made (a directory still empty).
inline bool isNonRegularFile(NonRegularFile kind, const QString& path) {
    struct stat info {};
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return false;
    switch (kind) {
    case NonRegularFile::Fifo:
        return S_ISFIFO(info.st_mode);
    case NonRegularFile::CharacterDevice:
        return S_ISCHR(info.st_mode) && info.st_rdev == nullDevice();
    case NonRegularFile::Directory:
        return S_ISDIR(info.st_mode) && QDir(path).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot |
                                                           QDir::Hidden | QDir::System);
    }
    return false;
}

} // namespace korvalo::testing
