// The decimal-number check of limit texts, "All Data" and the device table's channel count on
// long texts of digits followed by a letter: the linear scanner against the backtracking
// pattern it replaced.
#include "core/link/LimitWord.h"

#include <QLocale>
#include <QRegularExpression>

#include <benchmark/benchmark.h>

using namespace korvalo;

namespace {

QString digitsThenLetter(qsizetype digits) {
    return QString(digits, QLatin1Char('7')) + QLatin1Char('x');
}

void BM_ParseDecimalNumber(benchmark::State& state) {
    const QString text = digitsThenLetter(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(parseDecimalNumber(text));
}
BENCHMARK(BM_ParseDecimalNumber)
    ->ArgName("digits")
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMicrosecond);

// A valid number of that many digits: the check passes and the conversion reads them all.
void BM_ParseDecimalNumberValid(benchmark::State& state) {
    const QString text = QStringLiteral("0.") + QString(state.range(0), QLatin1Char('7'));
    for (auto _ : state)
        benchmark::DoNotOptimize(parseDecimalNumber(text));
}
BENCHMARK(BM_ParseDecimalNumberValid)
    ->ArgName("digits")
    ->Arg(1000)
    ->Arg(100000)
    ->Unit(benchmark::kMicrosecond);

// The pattern used before, for the comparison (quadratic: kept to sizes that finish).
void BM_EarlierPattern(benchmark::State& state) {
    static const QRegularExpression decimal(
        QStringLiteral(R"(^[+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?$)"));
    const QString text = digitsThenLetter(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(decimal.match(text).hasMatch());
}
BENCHMARK(BM_EarlierPattern)
    ->ArgName("digits")
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(20000)
    ->Unit(benchmark::kMillisecond);

} // namespace
