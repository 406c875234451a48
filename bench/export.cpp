// Time to export a full dataset (30001 samples x 4 channels) in each form, file written, and
// the resident memory one export needs on top of the dataset; in °C and in °F.
#include "core/files/export/ExportFormat.h"
#include "core/state/Statistics.h"
#include "core/state/User.h"
#include "support/PeakMemory.h"

#include <QDateTime>
#include <QDir>
#include <QTemporaryDir>

#include <algorithm>

#include <benchmark/benchmark.h>

using namespace korvalo;

namespace {

void fillFullDataset() {
    UserRecord& u = user();
    if (u.SampleCount == kMaxSamples)
        return;
    u.DataTitle = QStringLiteral("Cold room \u6E29\u5EA6");
    u.ChannelCount = kUsedChannels;
    for (int k = 0; k < kUsedChannels; ++k)
        u.ChannelInfo[k] = {QString::number(k + 1),
                            QStringLiteral("Channel %1").arg(k + 1),
                            QStringLiteral("\u00B0C"),
                            {}};
    const QDateTime first(QDate(2007, 3, 5), QTime(14, 7, 30));
    for (int j = 0; j < kMaxSamples; ++j) {
        u.SampleTime[j] = first.addSecs(30LL * j).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        for (int k = 0; k < kUsedChannels; ++k)
            u.SampleValue[j][k] =
                20.0f + 0.01f * static_cast<float>((j * (k + 3)) % 2000) - 5.0f * k;
    }
    u.SampleCount = kMaxSamples;
    ComputeStatistics();
}

void BM_ExportFullDataset(benchmark::State& state) {
    fillFullDataset();
    const auto format = static_cast<ExportFormat>(state.range(0));
    QTemporaryDir dir;
    const QString path =
        QDir(dir.path()).filePath(QStringLiteral("full") + exportExtension(format));
    int last = 0;
    long peakKiB = 0;
    for (auto _ : state) {
        state.PauseTiming();
        bench::resetPeakMemory();
        const long baselineKiB = bench::statusKiB("VmRSS");
        state.ResumeTiming();
        const bool saved = exportDataset(format, user(), path, [&last](int p) { last = p; }).ok();
        benchmark::DoNotOptimize(saved);
        peakKiB = std::max(peakKiB, bench::peakAboveKiB(baselineKiB));
    }
    // The memory one export needs above what the dataset already holds.
    state.counters["peak_MiB"] = static_cast<double>(peakKiB) / 1024.0;
    state.SetLabel(exportExtension(format).toStdString() + ", " +
                   std::to_string(QFileInfo(path).size() / 1024) + " KiB");
}

BENCHMARK(BM_ExportFullDataset)->ArgName("form")->DenseRange(1, 4)->Unit(benchmark::kMillisecond);

// The same with View > Temperature in °F on: the export also makes the °F copy of the record.
void BM_ExportFullDatasetInFahrenheit(benchmark::State& state) {
    user().Fahrenheit = kTrue;
    BM_ExportFullDataset(state);
    user().Fahrenheit = kFalse;
}

BENCHMARK(BM_ExportFullDatasetInFahrenheit)
    ->ArgName("form")
    ->DenseRange(1, 4)
    ->Unit(benchmark::kMillisecond);

} // namespace
