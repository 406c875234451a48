#pragma once

#include "core/files/AtomicFileWriter.h"
#include "core/state/UserTypes.h"

#include <QByteArray>
#include <QString>

namespace korvalo {

// The text report: every line a quoted field ended by CR LF, in UTF-8.
QByteArray buildTextReport(const UserRecord& data);
FileWriteResult writeTextReport(const UserRecord& data, const QString& path);

} // namespace korvalo
