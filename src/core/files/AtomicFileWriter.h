#pragma once

#include <QByteArray>
#include <QString>

namespace korvalo {

// How a whole-file write ended: an empty error when the file now holds the bytes.
struct FileWriteResult {
    QString error; // the system's reason ("File too large", "No space left on device", ...)

    bool ok() const { return error.isEmpty(); }
    explicit operator bool() const { return ok(); }
};

// The reason of every writer's refusal of a target that a rename would destroy.
inline constexpr const char* kNotARegularFile = "not a regular file";

// Whether a whole-file writer may replace path: yes when nothing is there or a regular file is
// (a symbolic link to one included, which keeps the link). A FIFO, a device node, a directory,
// a socket or a link to one of them gives kNotARegularFile. Nothing is opened, so a FIFO
// without a reader cannot hold the caller up; callers check before any work is done.
FileWriteResult checkReplaceableTarget(const QString& path);

// Replaces the file at path by bytes, all or nothing: the bytes go to a temporary file beside
// it, unbuffered so that every short write is seen where it happens, the temporary file is
// synced to the disk and only then renamed over the target. On any failure the temporary file
// is removed and the previous file stays as it was, byte for byte. A target that is not a
// regular file is refused (checkReplaceableTarget) before anything is created and again just
// before the rename. Every whole-file output of the application goes through here.
FileWriteResult writeFileAtomically(const QString& path, const QByteArray& bytes);

} // namespace korvalo
