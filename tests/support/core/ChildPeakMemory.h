#pragma once

// A program run to its end with the peak resident memory of that one process, as the kernel
// accounts it to its parent (wait4), so that the test's other children do not count. Its
// output goes to /dev/null.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <vector>

extern char** environ;

namespace korvalo::testing {

struct MeasuredRun {
    int exitCode = -1; // -1 when it could not be started or did not exit by itself
    long peakKib = 0;  // ru_maxrss
};

// The AddressSanitizer keeps freed memory aside for a while: with its quarantine off, a checked
// build's peak still follows what the program holds.
inline MeasuredRun runMeasured(const QString& program, const QStringList& arguments) {
    std::vector<QByteArray> texts{program.toLocal8Bit()};
    for (const QString& argument : arguments)
        texts.push_back(argument.toLocal8Bit());
    std::vector<char*> argv;
    for (QByteArray& text : texts)
        argv.push_back(text.data());
    argv.push_back(nullptr);

    QByteArray asan = "ASAN_OPTIONS=" + qgetenv("ASAN_OPTIONS") + ":quarantine_size_mb=0";
    std::vector<char*> envp;
    for (char** variable = environ; *variable; ++variable) {
        if (QByteArray(*variable).startsWith("ASAN_OPTIONS="))
            continue;
        envp.push_back(*variable);
    }
    envp.push_back(asan.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    MeasuredRun run;
    if (spawned != 0)
        return run;
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid)
        return run;
    run.peakKib = usage.ru_maxrss;
    if (WIFEXITED(status))
        run.exitCode = WEXITSTATUS(status);
    return run;
}

} // namespace korvalo::testing
