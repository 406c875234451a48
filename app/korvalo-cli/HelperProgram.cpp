/*
 * Finds a companion executable by name and runs it as a child process, waiting for it to end.
 * runHelper relies on helperProgram for the path and turns both a missing program and a failed run
 * into a message and kExitFailure; otherwise the child's own status passes through.
 */
#include "HelperProgram.h"

#include "CliCommand.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>

namespace korvalo::cli {

// The program's own folder is tried first, so a helper lying beside the executable wins over one
// in the libexec folder.
QString helperProgram(const QString& name) {
    const QDir here(QCoreApplication::applicationDirPath());
    // KORVALO_LIBEXEC_FROM_BIN is the install's libexec/korvalo relative to its bin folder.
    for (const QString& folder :
         {here.path(), here.filePath(QStringLiteral(KORVALO_LIBEXEC_FROM_BIN))}) {
        const QFileInfo candidate(QDir(folder).filePath(name));
        // A folder can carry the execute permission too, so isFile is needed as well.
        if (candidate.isFile() && candidate.isExecutable())
            return QDir::cleanPath(candidate.filePath());
    }
    return {};
}

int runHelper(const QString& name, const QStringList& arguments) {
    const QString program = helperProgram(name);
    if (program.isEmpty()) {
        printLine(stderr, QStringLiteral("korvalo-cli: the helper program %1 is missing beside "
                                         "korvalo-cli and in %2")
                              .arg(name, QStringLiteral(KORVALO_LIBEXEC_FROM_BIN)));
        return kExitFailure;
    }
    const int status = QProcess::execute(program, arguments);
    // QProcess::execute returns -2 when the program cannot start and -1 when it crashes, so
    // negative values are never the helper's own status.
    if (status < 0) {
        printLine(stderr, QStringLiteral("korvalo-cli: %1 %2")
                              .arg(program, status == -2 ? QStringLiteral("could not be started")
                                                         : QStringLiteral("crashed")));
        return kExitFailure;
    }
    return status;
}

} // namespace korvalo::cli
