#pragma once

// The archive of a test as korvalo-cli's --archive names it.

#include "support/archive/ArchiveBackends.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace korvalo::testing {

// The SQLite file, or a section of the archive.conf in the test program's own configuration
// folder.
inline QString archiveArgument(const ArchiveBackend& backend) {
    if (backend.target().driver == ArchiveDriver::Sqlite)
        return backend.target().path;
    const QString folder = QDir(qEnvironmentVariable("XDG_CONFIG_HOME")).filePath("korvalo");
    QDir().mkpath(folder);
    QFile conf(QDir(folder).filePath(QStringLiteral("archive.conf")));
    EXPECT_TRUE(conf.open(QIODevice::WriteOnly | QIODevice::Truncate));
    conf.write(QStringLiteral("[site]\ndriver=postgresql\nhost=%1\ndatabase=%2\nuser=%3\n")
                   .arg(backend.target().host, backend.target().database, backend.target().user)
                   .toUtf8());
    return QStringLiteral("site");
}

} // namespace korvalo::testing
