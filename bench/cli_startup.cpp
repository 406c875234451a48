// What a script pays per call of `korvalo-cli info` on a small data file, against a program
// that links only korvalo_core and runs the same info code: wall time per run, and the peak
// resident memory of the program (measured once, through korvalo-peak-memory). The ratio benchmark
// alternates both programs and reports cli_over_core (the goal is at most 1.5).
#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QStringList>

#include <benchmark/benchmark.h>

#include <chrono>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

struct ChildRun {
    double seconds = 0;
    bool ok = false;
};

std::string program(const char* name) {
    return QDir(QCoreApplication::applicationDirPath())
        .filePath(QString::fromLatin1(name))
        .toStdString();
}

// The program's peak resident memory in KiB, measured by korvalo-peak-memory; 0 on failure.
long peakResidentKiB(const std::string& path, const std::vector<std::string>& args) {
    QStringList arguments{QString::fromStdString(path)};
    for (const std::string& arg : args)
        arguments << QString::fromStdString(arg);
    QProcess process;
    process.start(QString::fromStdString(program("korvalo-peak-memory")), arguments);
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return 0;
    return process.readAllStandardOutput().trimmed().toLong();
}

// Starts the program with its output to /dev/null and waits for it.
ChildRun runOnce(const std::string& path, std::vector<std::string> args) {
    args.insert(args.begin(), path);
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    ChildRun run;
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, path.c_str(), &actions, nullptr, argv.data(), environ) == 0) {
        int status = 0;
        waitpid(pid, &status, 0);
        run.seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }
    posix_spawn_file_actions_destroy(&actions);
    return run;
}

void timeProgram(benchmark::State& state, const std::string& path,
                 const std::vector<std::string>& args) {
    for (auto _ : state) {
        const ChildRun run = runOnce(path, args);
        if (!run.ok) {
            state.SkipWithError("the program failed");
            return;
        }
        state.SetIterationTime(run.seconds);
    }
    state.counters["peak_MiB"] = double(peakResidentKiB(path, args)) / 1024.0;
}

void BM_CliInfo(benchmark::State& state) {
    timeProgram(state, program("korvalo-cli"), {"info", KORVALO_INFO_FIXTURE});
}
BENCHMARK(BM_CliInfo)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(1.0);

void BM_CoreOnlyInfo(benchmark::State& state) {
    timeProgram(state, program("korvalo-info-core-only"), {KORVALO_INFO_FIXTURE});
}
BENCHMARK(BM_CoreOnlyInfo)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(1.0);

// Both programs in turn, so that a busy machine slows both alike.
void BM_CliOverCoreOnly(benchmark::State& state) {
    const std::string cli = program("korvalo-cli");
    const std::string core = program("korvalo-info-core-only");
    double cliSeconds = 0;
    double coreSeconds = 0;
    for (auto _ : state) {
        const ChildRun a = runOnce(cli, {"info", KORVALO_INFO_FIXTURE});
        const ChildRun b = runOnce(core, {KORVALO_INFO_FIXTURE});
        if (!a.ok || !b.ok) {
            state.SkipWithError("a program failed");
            return;
        }
        cliSeconds += a.seconds;
        coreSeconds += b.seconds;
        state.SetIterationTime(a.seconds + b.seconds);
    }
    state.counters["cli_over_core"] = coreSeconds > 0 ? cliSeconds / coreSeconds : 0;
}
BENCHMARK(BM_CliOverCoreOnly)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace
