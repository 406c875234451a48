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

// Replaces the file at path by bytes, all or nothing: the bytes go to a temporary file beside
// it, unbuffered so that every short write is seen where it happens, the temporary file is
// synced to the disk and only then renamed over the target. On any failure the temporary file
// is removed and the previous file stays as it was, byte for byte. Every whole-file output of
// the application goes through here.
FileWriteResult writeFileAtomically(const QString& path, const QByteArray& bytes);

} // namespace korvalo
