#include "CliOutput.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <unistd.h>

namespace korvalo::cli {

namespace {

FileWriteResult writeStandardOutput(const QByteArray& bytes) {
    // Unbuffered, as the file writer: a short or failed write (a full disk, a closed pipe) is
    // seen at the write itself, not lost in a flush at exit.
    std::fflush(stdout);
    qint64 written = 0;
    while (written < bytes.size()) {
        const ssize_t chunk = ::write(STDOUT_FILENO, bytes.constData() + written,
                                      static_cast<size_t>(bytes.size() - written));
        if (chunk < 0 && errno == EINTR)
            continue;
        if (chunk <= 0)
            return {QString::fromLocal8Bit(std::strerror(chunk < 0 ? errno : EIO))};
        written += chunk;
    }
    return {};
}

} // namespace

bool isStandardOutput(const QString& output) {
    return output == QLatin1String("-");
}

QString outputName(const QString& output) {
    return isStandardOutput(output) ? QStringLiteral("standard output") : output;
}

bool outputTargetAllowed(const char* command, const QString& output) {
    if (isStandardOutput(output))
        return true;
    const FileWriteResult allowed = checkReplaceableTarget(output);
    if (!allowed)
        std::fprintf(stderr, "korvalo-cli %s: %s: %s\n", command, qPrintable(output),
                     qPrintable(allowed.error));
    return allowed.ok();
}

FileWriteResult writeOutput(const QString& output, const QByteArray& bytes) {
    return isStandardOutput(output) ? writeStandardOutput(bytes)
                                    : writeFileAtomically(output, bytes);
}

} // namespace korvalo::cli
