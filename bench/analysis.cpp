// The analysis of a full dataset (30001 samples x 4 channels, a minute apart, with excursions on
// every channel): in process, and as `korvalo-cli analyze --json` (and `--json --daily`) reading
// the file from disk.
#include "support/core/CliRun.h"

#include "core/analysis/AnalysisReport.h"
#include "core/analysis/DatasetAnalysis.h"
#include "core/files/DataFile.h"

#include <QDateTime>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cmath>

using namespace korvalo;

namespace {

// Builds the samples that both the in-process and the command benchmarks analyse. The signal is
// computed from the sample index alone, so each run works on identical data.
DataFileContent fullDataset() {
    DataFileContent content;
    content.DataTitle = QStringLiteral("Benchmark");
    content.RecorderName = QStringLiteral("KV-TH4");
    content.ChannelCount = 4;
    const char* units[] = {"\u00B0C", "%RH", "\u00B0C", "\u00B0C"};
    for (int c = 0; c < 4; ++c)
        content.ChannelInfo[size_t(c)] = {
            QString::number(c + 1), QStringLiteral("Channel"), QString::fromUtf8(units[c]), {}};
    content.SampleCount = kMaxSamples;
    const QDateTime first(QDate(2026, 3, 1), QTime(0, 0, 0));
    for (int j = 0; j < kMaxSamples; ++j) {
        content.SampleTime.push_back(
            first.addSecs(60 * j).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
        // The braces zero every slot, so slots past the four used channels hold 0 rather than
        // garbage.
        std::array<float, kChannelSlots> values{};
        for (int c = 0; c < 4; ++c)
            values[size_t(c)] =
                float(5 + 4 * std::sin(j * 0.002 * (c + 1)) + 0.5 * std::sin(j * 1.7));
        // Replaces what the loop gave channel 2. The loop's values stay between 0.5 and 9.5 and so
        // cross the limits 8 and 2; this one swings between 55 and 95 and so crosses 90 and 60.
        values[1] = float(75 + 20 * std::sin(j * 0.003));
        content.SampleValue.push_back(values);
    }
    return content;
}

analysis::AnalysisOptions limits() {
    analysis::AnalysisOptions options;
    for (auto& channel : options.limits)
        channel = {8.0, 2.0};
    // Index 1 is channel 2, the humidity channel, and must be set after the loop, which gives
    // every slot the temperature limits. The high limit comes first in each pair.
    options.limits[1] = {90.0, 60.0};
    return options;
}

void BM_AnalyzeDataset(benchmark::State& state) {
    const DataFileContent content = fullDataset();
    const DatasetView view = viewOf(content);
    const analysis::AnalysisOptions options = limits();
    for (auto _ : state) {
        analysis::DatasetAnalysis result = analysis::analyzeDataset(view, options);
        benchmark::DoNotOptimize(result);
    }
}
BENCHMARK(BM_AnalyzeDataset)->Unit(benchmark::kMillisecond);

// The same command with extra arguments (--daily adds the days and the bands).
void analyzeCommand(benchmark::State& state, const QStringList& extra) {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("full.vrd"));
    // The file is written once, before the timed loop, and lasts until folder is destroyed on
    // return.
    if (!writeDataFile(path, viewOf(fullDataset()))) {
        state.SkipWithError("cannot write the data file");
        return;
    }
    // Channels are numbered from 1 on the command line, so 2=90 is the high limit that limits()
    // puts at index 1.
    const QStringList arguments = {QStringLiteral("analyze"), path,
                                   QStringLiteral("--high"),  QStringLiteral("1=8"),
                                   QStringLiteral("--low"),   QStringLiteral("1=2"),
                                   QStringLiteral("--high"),  QStringLiteral("2=90"),
                                   QStringLiteral("--json")};
    for (auto _ : state) {
        const testing::CliRun run = testing::runCli(arguments + extra);
        if (run.exitCode != 0) {
            state.SkipWithError("korvalo-cli analyze failed");
            // SkipWithError does not leave the loop by itself, so the return is needed.
            return;
        }
        benchmark::DoNotOptimize(run.out);
    }
}

void BM_AnalyzeCommandJson(benchmark::State& state) {
    analyzeCommand(state, {});
}
BENCHMARK(BM_AnalyzeCommandJson)->Unit(benchmark::kMillisecond);

void BM_AnalyzeCommandJsonDaily(benchmark::State& state) {
    analyzeCommand(state, {QStringLiteral("--daily")});
}
BENCHMARK(BM_AnalyzeCommandJsonDaily)->Unit(benchmark::kMillisecond);

} // namespace
