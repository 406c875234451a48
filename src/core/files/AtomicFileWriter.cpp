#include "core/files/AtomicFileWriter.h"

#include "core/files/FilesLogging.h"

#include <QElapsedTimer>
#include <QFile>
#include <QSaveFile>

#include <cerrno>
#include <cstring>

#include <sys/stat.h>
#include <unistd.h>

namespace korvalo {

namespace {

QString systemError(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

// QSaveFile's error texts are empty for some failures; a reason is always given.
QString reasonOf(const QSaveFile& file, const char* fallback) {
    const QString text = file.errorString();
    return text.isEmpty() || text == QLatin1String("Unknown error") ? QString::fromLatin1(fallback)
                                                                    : text;
}

FileWriteResult replaceFile(const QString& path, const QByteArray& bytes) {
    if (path.isEmpty())
        return {QStringLiteral("no file name")};
    // QSaveFile renames over whatever the target is, a device node or a FIFO included.
    if (FileWriteResult refused = checkReplaceableTarget(path); !refused)
        return refused;
    QSaveFile file(path);
    // Unbuffered: a buffered QSaveFile makes its only real write in commit()'s flush when the
    // content is smaller than the buffer, and commit() does not report that flush failing.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return {reasonOf(file, "cannot be created")};
    qint64 written = 0;
    while (written < bytes.size()) {
        const qint64 chunk = file.write(bytes.constData() + written, bytes.size() - written);
        if (chunk <= 0) {
            // commit() would still rename a file cut short here: it must never be called.
            const QString reason = reasonOf(file, "write failed");
            file.cancelWriting();
            return {reason};
        }
        written += chunk;
    }
    // commit() syncs too but ignores a failing sync, and a full disk may only show up there.
    if (::fsync(file.handle()) != 0) {
        const QString reason = systemError(errno);
        file.cancelWriting();
        return {reason};
    }
    // Something put in the target's place while the bytes were written is kept, not replaced.
    if (FileWriteResult refused = checkReplaceableTarget(path); !refused) {
        file.cancelWriting();
        return refused;
    }
    if (!file.commit())
        return {reasonOf(file, "cannot be renamed over the target")};
    return {};
}

} // namespace

FileWriteResult checkReplaceableTarget(const QString& path) {
    struct stat info {};
    // stat follows links: a link to a regular file is written through, any other is refused.
    // Where stat fails (nothing there, a folder that cannot be searched) the open reports it.
    if (::stat(QFile::encodeName(path).constData(), &info) == 0 && !S_ISREG(info.st_mode))
        return {QString::fromLatin1(kNotARegularFile)};
    return {};
}

FileWriteResult writeFileAtomically(const QString& path, const QByteArray& bytes) {
    QElapsedTimer timer;
    timer.start();
    FileWriteResult result = replaceFile(path, bytes);
    qCDebug(filesLog, "write %s: %lld bytes, %s%s, %lld ms", qUtf8Printable(path),
            static_cast<long long>(bytes.size()),
            result.ok() ? "written" : "failed: ", qUtf8Printable(result.error),
            static_cast<long long>(timer.elapsed()));
    return result;
}

} // namespace korvalo
