// Opening and saving a full data file: 30001 samples of 4 channels.
#include "core/files/DataFile.h"
#include "core/state/UserTypes.h"

#include <QDateTime>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace korvalo;

namespace {

// A full dataset with recorder-like values (fixed point, 1/256 steps) and one-minute spacing.
DataFileContent fullDataset() {
    DataFileContent c;
    c.DataTitle = QStringLiteral("Cold store, line 3");
    c.RecorderName = QStringLiteral("VR-4");
    c.ChannelCount = kUsedChannels;
    for (int i = 0; i < kUsedChannels; ++i)
        c.ChannelInfo[i] = {QString::number(i + 1),
                            QStringLiteral("Channel %1").arg(i + 1),
                            i % 2 ? QStringLiteral("%RH") : QStringLiteral("\u00B0C"),
                            {}};
    c.SampleCount = kMaxSamples;
    // Both lists get their full size first because the loop assigns by index instead of appending.
    c.SampleTime.resize(kMaxSamples);
    c.SampleValue.resize(kMaxSamples);
    const QDateTime start(QDate(2026, 12, 1), QTime(8, 0));
    for (int j = 0; j < kMaxSamples; ++j) {
        c.SampleTime[j] = start.addSecs(60LL * j).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        // The remainder lies between 0 and 29999, so values run from about -39.06 to 78.12 in
        // steps of 1/256, which a float holds exactly. For j = 1000 and s = 1: 38000 % 30000 =
        // 8000, less 10000 is -2000, and / 256 gives -7.8125.
        for (int s = 0; s < kUsedChannels; ++s)
            c.SampleValue[j][s] = static_cast<float>((j * 37 + s * 1000) % 30000 - 10000) / 256.0f;
    }
    return c;
}

// Built on the first call and shared by all the benchmarks here.
const DataFileContent& dataset() {
    static const DataFileContent full = fullDataset();
    return full;
}

void BM_SaveFullFile(benchmark::State& state) {
    QTemporaryDir dir;
    // The path stays the same for the whole run, so the first pass creates the file and later ones
    // write over it.
    const QString path = dir.filePath(QStringLiteral("full.vrd"));
    for (auto _ : state)
        benchmark::DoNotOptimize(writeDataFile(path, viewOf(dataset())).ok());
    state.counters["bytes"] = static_cast<double>(QFileInfo(path).size());
}
BENCHMARK(BM_SaveFullFile)->Unit(benchmark::kMillisecond);

void BM_OpenFullFile(benchmark::State& state) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("full.vrd"));
    // Written once before the loop; if this fails, the first read reports it.
    writeDataFile(path, viewOf(dataset()));
    for (auto _ : state) {
        const DataFileReadResult read = readDataFile(path);
        if (!read.ok())
            state.SkipWithError("the full file did not read");
        // Opening covers the copy into the record that user() returns as well as the read, and
        // each pass overwrites that same record.
        copyIntoRecord(read.content, user());
    }
}
BENCHMARK(BM_OpenFullFile)->Unit(benchmark::kMillisecond);

void BM_EncodeFull(benchmark::State& state) {
    // Encodes in memory only, so the difference from BM_SaveFullFile is the cost of writing to
    // disk.
    for (auto _ : state)
        benchmark::DoNotOptimize(encodeDataFile(viewOf(dataset())));
}
BENCHMARK(BM_EncodeFull)->Unit(benchmark::kMillisecond);

void BM_ParseFull(benchmark::State& state) {
    // Encoded before the loop, so only the parsing is timed, without disk access.
    const QByteArray bytes = encodeDataFile(viewOf(dataset()));
    for (auto _ : state)
        benchmark::DoNotOptimize(parseDataFile(bytes));
}
BENCHMARK(BM_ParseFull)->Unit(benchmark::kMillisecond);

} // namespace
