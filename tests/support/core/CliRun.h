#pragma once

// korvalo-cli run as the program it is, from the build's program folder.

#include "support/core/FileSizeLimit.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

#include <optional>

namespace korvalo::testing {

struct CliRun {
    int exitCode = -1; // -1 when the program did not finish in time
    QString out;
    QByteArray outBytes; // standard output as written, for data sent there
    QString err;
};

// korvalo-cli beside the test program (every program lands in the build's bin folder).
inline QString cliProgram() {
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("korvalo-cli"));
}

inline bool cliBuilt() {
    return QFileInfo::exists(cliProgram());
}

// Runs korvalo-cli with standard output and error read through pipes; with a file-size limit
// its files cannot grow past that many bytes (see FileSizeLimit.h), the pipes are not limited.
// An empty environment: the test program's own.
inline CliRun runCli(const QStringList& arguments, int timeoutMs = 60000,
                     std::optional<rlim_t> fileSizeLimit = std::nullopt,
                     const QProcessEnvironment& environment = {}) {
    QProcess process;
    if (!environment.isEmpty())
        process.setProcessEnvironment(environment);
    if (fileSizeLimit)
        process.setChildProcessModifier([bytes = *fileSizeLimit] { limitFileSizeInChild(bytes); });
    process.start(cliProgram(), arguments);
    CliRun run;
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished();
        return run;
    }
    run.exitCode = process.exitCode();
    run.outBytes = process.readAllStandardOutput();
    run.out = QString::fromUtf8(run.outBytes);
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

} // namespace korvalo::testing
