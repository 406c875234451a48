// Reading the sample time text "YYYY-MM-DD HH:MM:SS": the one parser, against the Qt date-time
// parse that the online-record names and the command line's range options used before it.
#include "core/state/DateTimeText.h"

#include <QDateTime>

#include <benchmark/benchmark.h>

#include <vector>

using namespace korvalo;

namespace {

// A day of minute samples, the form every download and poll writes.
std::vector<QString> dayOfTimes() {
    std::vector<QString> times;
    const QDateTime start(QDate(2026, 12, 1), QTime(0, 0), Qt::UTC);
    for (int minute = 0; minute < 1440; ++minute)
        times.push_back(dateTimeText(start.addSecs(minute * 60)));
    return times;
}

void BM_ParseDateTimeText(benchmark::State& state) {
    const std::vector<QString> times = dayOfTimes();
    for (auto _ : state) {
        for (const QString& time : times)
            benchmark::DoNotOptimize(parseDateTimeText(time));
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(times.size()));
}
BENCHMARK(BM_ParseDateTimeText)->Unit(benchmark::kMicrosecond);

void BM_QtDateTimeFromString(benchmark::State& state) {
    const std::vector<QString> times = dayOfTimes();
    const QString format = dateTimeTextFormat();
    for (auto _ : state) {
        for (const QString& time : times)
            benchmark::DoNotOptimize(QDateTime::fromString(time, format));
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(times.size()));
}
BENCHMARK(BM_QtDateTimeFromString)->Unit(benchmark::kMicrosecond);

} // namespace
