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

enum class SpecialFile { Fifo, CharacterDevice, Directory };

inline const char* specialFileName(SpecialFile kind) {
    switch (kind) {
    case SpecialFile::Fifo:
        return "fifo";
    case SpecialFile::CharacterDevice:
        return "device";
    case SpecialFile::Directory:
        return "directory";
    }
    return "";
}

inline void PrintTo(SpecialFile kind, std::ostream* out) {
    *out << specialFileName(kind);
}

inline dev_t nullDevice() {
    return makedev(1, 3);
}

// Makes the special file at path. The reason it could not, for GTEST_SKIP, when making it
// needs what this process lacks (a device node needs root); nullopt once it is there.
inline std::optional<std::string> makeSpecialFile(SpecialFile kind, const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    int made = -1;
    switch (kind) {
    case SpecialFile::Fifo:
        made = ::mkfifo(name.constData(), 0600);
        break;
    case SpecialFile::CharacterDevice:
        if (::geteuid() != 0)
            return std::string("making a character device node with mknod needs root");
        made = ::mknod(name.constData(), S_IFCHR | 0600, nullDevice());
        break;
    case SpecialFile::Directory:
        made = ::mkdir(name.constData(), 0700);
        break;
    }
    if (made != 0)
        return "cannot make the " + std::string(specialFileName(kind)) + " " + name.toStdString() +
               ": " + std::strerror(errno);
    return std::nullopt;
}

// Whether path is still the special file makeSpecialFile made (a directory still empty).
inline bool isSpecialFile(SpecialFile kind, const QString& path) {
    struct stat info {};
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return false;
    switch (kind) {
    case SpecialFile::Fifo:
        return S_ISFIFO(info.st_mode);
    case SpecialFile::CharacterDevice:
        return S_ISCHR(info.st_mode) && info.st_rdev == nullDevice();
    case SpecialFile::Directory:
        return S_ISDIR(info.st_mode) && QDir(path).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot |
                                                           QDir::Hidden | QDir::System);
    }
    return false;
}

} // namespace korvalo::testing
