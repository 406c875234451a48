#pragma once

#include "core/archive/OutputStamp.h"
#include "core/files/AtomicFileWriter.h"
#include "core/state/UserTypes.h"

#include <QByteArray>
#include <QString>

namespace korvalo {

// The text report: every line a quoted field ended by CR LF, in UTF-8; a stamp's lines are the
// last two.
QByteArray buildTextReport(const UserRecord& data, const OutputStamp& stamp = {});
FileWriteResult writeTextReport(const UserRecord& data, const QString& path,
                                const OutputStamp& stamp = {});

} // namespace korvalo
