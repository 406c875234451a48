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

// The test program's own archive.conf, where a command looks when --archive is not given.
inline QString defaultArchiveConfPath() {
    const QString folder = QDir(qEnvironmentVariable("XDG_CONFIG_HOME")).filePath("korvalo");
    QDir().mkpath(folder);
    return QDir(folder).filePath(QStringLiteral("archive.conf"));
}

// The test's archive as that archive.conf's [archive], so that commands find it on their own;
// extraLines (each ending in "\n") go into the section too.
inline void writeDefaultArchiveConf(const ArchiveBackend& backend, const QString& extraLines = {}) {
    const ArchiveTarget& target = backend.target();
    QString text = QStringLiteral("[archive]\n");
    text += target.driver == ArchiveDriver::Sqlite
                ? QStringLiteral("path=%1\n").arg(target.path)
                : QStringLiteral("driver=postgresql\nhost=%1\ndatabase=%2\nuser=%3\n")
                      .arg(target.host, target.database, target.user);
    QFile conf(defaultArchiveConfPath());
    ASSERT_TRUE(conf.open(QIODevice::WriteOnly | QIODevice::Truncate));
    conf.write((text + extraLines).toUtf8());
}

} // namespace korvalo::testing
