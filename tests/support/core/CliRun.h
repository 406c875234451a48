#pragma once

// korvalo-cli run as the program it is, from the build's program folder.

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStringList>

namespace korvalo::testing {

struct CliRun {
    int exitCode = -1; // -1 when the program did not finish in time
    QString out;
    QString err;
};

// korvalo-cli beside the test program (every program lands in the build's bin folder).
inline QString cliProgram() {
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("korvalo-cli"));
}

inline bool cliBuilt() {
    return QFileInfo::exists(cliProgram());
}

inline CliRun runCli(const QStringList& arguments, int timeoutMs = 60000) {
    QProcess process;
    process.start(cliProgram(), arguments);
    CliRun run;
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished();
        return run;
    }
    run.exitCode = process.exitCode();
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

} // namespace korvalo::testing
