#pragma once

#include <QFile>
#include <QString>

namespace korvalo {

// Opens a configuration file for reading only when path is a regular file, a link to one
// included. Anything else (a FIFO, a device, a directory, a link to one of them) counts as
// unreadable: false, and file stays closed. The open itself never blocks, so a FIFO with no
// writer cannot hold the caller up.
bool openRegularFile(QFile& file, const QString& path);

} // namespace korvalo
