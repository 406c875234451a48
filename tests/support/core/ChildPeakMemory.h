#pragma once

// A program run to its end with its own peak resident memory, as /usr/bin/time reports it
// (the Debian package time). The peak is measured by that small program because a child
// forked from the test itself would carry the test's own memory into its peak until exec.

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace korvalo::testing {

inline const QString kTimeProgram = QStringLiteral("/usr/bin/time");

struct MeasuredRun {
    int exitCode = -1; // -1 when it could not be run or did not finish in time
    long peakKib = 0;  // the maximum resident set size
};

inline bool peakMemoryMeasurable() {
    return QFileInfo(kTimeProgram).isExecutable();
}

// The AddressSanitizer keeps freed memory aside for a while: with its quarantine off, a checked
// build's peak still follows what the program holds.
inline MeasuredRun runMeasured(const QString& program, const QStringList& arguments,
                               int timeoutMs = 60000) {
    QTemporaryDir folder;
    const QString report = folder.filePath(QStringLiteral("peak"));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("ASAN_OPTIONS"),
                       environment.value(QStringLiteral("ASAN_OPTIONS")) +
                           QStringLiteral(":quarantine_size_mb=0"));
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start(kTimeProgram, QStringList{QStringLiteral("-f"), QStringLiteral("%M"),
                                            QStringLiteral("-o"), report, program} +
                                    arguments);
    MeasuredRun run;
    if (!process.waitForFinished(timeoutMs) || process.exitStatus() != QProcess::NormalExit) {
        process.kill();
        process.waitForFinished();
        return run;
    }
    QFile file(report);
    if (!file.open(QIODevice::ReadOnly))
        return run;
    // The last line holds the figure; a line before it may say the program exited non-zero.
    const QList<QByteArray> lines = file.readAll().trimmed().split('\n');
    run.peakKib = lines.last().trimmed().toLong();
    run.exitCode = process.exitCode();
    return run;
}

} // namespace korvalo::testing
