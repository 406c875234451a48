#pragma once

// A signer account for the programs a test starts: pam_wrapper answers the "korvalo" service
// from a pam_matrix password file, nss_wrapper makes the test's own user id the account
// "signer" with a GECOS full name. Everything lives in a temporary folder; nothing needs root.

#include "support/core/CliRun.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cstdlib>

namespace korvalo::testing {

class TestSigner {
public:
    static constexpr char kLogin[] = "signer";
    static constexpr char kPassword[] = "Tr0ub4dor&3";
    static constexpr char kFullName[] = "Sam Signer";

    TestSigner() {
        if (!available())
            return;
        const QString module = QStringLiteral(KORVALO_PAM_MATRIX_MODULE);
        write("passdb", QStringLiteral("%1:%2:korvalo\n").arg(kLogin, kPassword));
        const QString passdb = m_folder.filePath(QStringLiteral("passdb"));
        write("pam/korvalo", QStringLiteral("auth required %1 passdb=%2\n"
                                            "account required %1 passdb=%2\n")
                                 .arg(module, passdb));
        // pam_wrapper looks for a fallback service too; a closed one keeps its log quiet.
        write("pam/other", QStringLiteral("auth requisite %1 passdb=/nonexistent\n").arg(module));
        write("passwd", QStringLiteral("%1:x:%2:%3:%4,Lab 2,,:%5:/bin/sh\n")
                            .arg(kLogin)
                            .arg(getuid())
                            .arg(getgid())
                            .arg(kFullName, m_folder.path()));
        write("group", QStringLiteral("signers:x:%1:\n").arg(getgid()));
    }

    // Whether the build found pam_wrapper, nss_wrapper and pam_matrix.
    static bool available() {
        return !QStringLiteral(KORVALO_PAM_WRAPPER_LIBRARY).isEmpty() &&
               !QStringLiteral(KORVALO_NSS_WRAPPER_LIBRARY).isEmpty() &&
               !QStringLiteral(KORVALO_PAM_MATRIX_MODULE).isEmpty();
    }

    // The system environment with the wrappers preloaded (the sanitizer runtime first).
    QProcessEnvironment environment() const {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        QStringList preload;
        const QString runtime = QStringLiteral(KORVALO_SANITIZER_RUNTIME);
        if (!runtime.isEmpty()) {
            preload << runtime;
            // Deep binding would let the wrapped libpam bypass the sanitizer's interceptors.
            environment.insert(QStringLiteral("PAM_WRAPPER_DISABLE_DEEPBIND"), QStringLiteral("1"));
        }
        preload << QStringLiteral(KORVALO_PAM_WRAPPER_LIBRARY)
                << QStringLiteral(KORVALO_NSS_WRAPPER_LIBRARY);
        environment.insert(QStringLiteral("LD_PRELOAD"), preload.join(QLatin1Char(':')));
        environment.insert(QStringLiteral("PAM_WRAPPER"), QStringLiteral("1"));
        environment.insert(QStringLiteral("PAM_WRAPPER_SERVICE_DIR"),
                           m_folder.filePath(QStringLiteral("pam")));
        environment.insert(QStringLiteral("NSS_WRAPPER_PASSWD"),
                           m_folder.filePath(QStringLiteral("passwd")));
        environment.insert(QStringLiteral("NSS_WRAPPER_GROUP"),
                           m_folder.filePath(QStringLiteral("group")));
        return environment;
    }

    // A program run as the signer, its standard input fed with input and then closed.
    CliRun run(const QString& program, const QStringList& arguments,
               const QByteArray& input = {}) const {
        QProcess process;
        process.setProcessEnvironment(environment());
        process.start(program, arguments);
        process.write(input);
        process.closeWriteChannel();
        return finish(process);
    }

    // korvalo-cli with its standard input on a pseudo-terminal of its own, on which the lines
    // are typed.
    CliRun runOnTerminal(const QStringList& arguments, const QList<QByteArray>& lines) const {
        const int master = posix_openpt(O_RDWR | O_NOCTTY);
        if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0)
            return {};
        const QByteArray slave = ptsname(master);
        QProcess process;
        process.setProcessEnvironment(environment());
        process.setChildProcessModifier([&slave] {
            setsid();
            const int fd = open(slave.constData(), O_RDWR);
            if (fd >= 0) {
                ioctl(fd, TIOCSCTTY, 0);
                dup2(fd, STDIN_FILENO);
                close(fd);
            }
        });
        process.start(cliProgram(), arguments);
        for (const QByteArray& line : lines) {
            const QByteArray typed = line + '\n';
            if (::write(master, typed.constData(), static_cast<size_t>(typed.size())) < 0)
                break;
        }
        CliRun result = finish(process);
        close(master);
        return result;
    }

private:
    void write(const char* name, const QString& text) {
        const QString path = m_folder.filePath(QLatin1String(name));
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            file.write(text.toUtf8());
    }

    static CliRun finish(QProcess& process) {
        CliRun run;
        if (!process.waitForFinished(60000)) {
            process.kill();
            process.waitForFinished();
            return run;
        }
        run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        run.outBytes = process.readAllStandardOutput();
        run.out = QString::fromUtf8(run.outBytes);
        run.err = QString::fromUtf8(process.readAllStandardError());
        return run;
    }

    QTemporaryDir m_folder;
};

} // namespace korvalo::testing
