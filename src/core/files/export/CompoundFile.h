#pragma once

#include <QByteArray>
#include <QString>

namespace korvalo {

// A compound file (the OLE2 container of office documents, version 3 with 512-byte sectors)
// holding one stream under the root storage, in parts for a writer that appends the stream
// itself: everything before the stream (header, allocation table, directory), then the
// stream's bytes, then compoundFilePadding(streamSize) zero bytes to close its last sector.
// The stream must be at least kCompoundMiniStreamCutoff bytes, so that it lives in ordinary
// sectors and no mini stream is needed; the caller pads it.
QByteArray compoundFileHead(const QString& streamName, qsizetype streamSize);
qsizetype compoundFilePadding(qsizetype streamSize);

inline constexpr qsizetype kCompoundMiniStreamCutoff = 4096;

} // namespace korvalo
