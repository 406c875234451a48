// The historical window with a full dataset (30001 samples x 4 channels): its load step, and
// one chart redraw, decimated against the segment-by-segment drawing on the same canvas; the
// load step and the switch with temperatures in °F, and the °F display copy itself.
#include "core/analysis/Fahrenheit.h"
#include "core/history/ChartGeometry.h"
#include "core/history/ChartScale.h"
#include "core/state/User.h"
#include "render/chart/ChartPainter.h"
#include "ui/chart/ChartCanvas.h"
#include "ui/history/AnalysisPanel.h"
#include "ui/history/frmdisplay.h"
#include "ui/shell/AppServices.h"

#include <QCoreApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>

using namespace korvalo;
using namespace korvalo::history;
using namespace korvalo::chart;

namespace {

constexpr double kTwipsPerPixel = 15.0;
const QSize kPlotPixels(513, 510); // the plot at 96 dpi

void fillFullDataset() {
    UserRecord& u = user();
    u.ChannelCount = 4;
    u.DataTitle = QStringLiteral("Cold store");
    u.RecorderName = QStringLiteral("TH-4");
    for (int k = 0; k < 4; ++k)
        u.ChannelInfo[k] = {QString::number(k + 1), QStringLiteral("Channel %1").arg(k + 1),
                            QStringLiteral("C"), QString()};
    for (int j = 0; j < kMaxSamples; ++j) {
        u.SampleTime[j] = QStringLiteral("2007-03-05 %1:%2:00")
                              .arg(j / 60 % 24, 2, 10, QLatin1Char('0'))
                              .arg(j % 60, 2, 10, QLatin1Char('0'));
        for (int k = 0; k < 4; ++k) {
            const double noise = ((j * 7919 + k * 104729) % 997) / 997.0;
            u.SampleValue[j][k] =
                static_cast<float>(20 + 6 * std::sin(j / (300.0 + 70 * k)) + noise);
        }
    }
    u.SampleCount = kMaxSamples;
    u.ViewCount = kMaxSamples;
    for (int k = 0; k < 4; ++k) {
        u.LimitAuto[k] = 1;
        u.DisplayLimit[2 * k] = 120;
        u.DisplayLimit[2 * k + 1] = -40;
    }
}

// Scales and point table of the whole dataset, then the picture on an image of the plot.
void redraw(QImage& image, chart::PointTable& table, CurveDrawing drawing) {
    const UserRecord& u = user();
    std::vector<ChannelWindow> windows;
    std::vector<ChannelScale> scales;
    for (int c = 0; c < 4; ++c) {
        windows.push_back(datasetWindow(u, c, 0, u.ViewCount));
        scales.push_back(channelScaleFor(u, c, windows.back()));
    }
    const QSizeF plot(kPlotPixels.width() * kTwipsPerPixel, kPlotPixels.height() * kTwipsPerPixel);
    buildPointTable(table, windows, scales, plot.width(), plot.height());
    QPainter painter(&image);
    painter.scale(1.0 / kTwipsPerPixel, 1.0 / kTwipsPerPixel);
    ChartPicture picture;
    picture.plot = plot;
    picture.points = &table;
    picture.drawing = drawing;
    draw(painter, picture);
}

void BM_WindowLoadStep(benchmark::State& state) {
    fillFullDataset();
    const AppServices services;
    frmdisplay window(services);
    window.resize(window.minimumSize());
    for (auto _ : state) {
        window.loadFromDataset();
        benchmark::DoNotOptimize(window.start);
    }
    state.counters["samples"] = kMaxSamples;
}
BENCHMARK(BM_WindowLoadStep)->Unit(benchmark::kMillisecond);

// One redraw as the slider moves: scales, point table and the decimated picture; afterwards the
// same data drawn one line call per segment, and the ratio of the two.
void BM_ChartRedraw(benchmark::State& state) {
    fillFullDataset();
    QImage image(kPlotPixels, QImage::Format_RGB32);
    chart::PointTable table;
    for (auto _ : state) {
        redraw(image, table, CurveDrawing::Decimated);
        benchmark::ClobberMemory();
    }
    using Clock = std::chrono::steady_clock;
    auto timeOf = [&](CurveDrawing drawing) {
        constexpr int kRounds = 5;
        const auto begin = Clock::now();
        for (int i = 0; i < kRounds; ++i)
            redraw(image, table, drawing);
        return std::chrono::duration<double, std::milli>(Clock::now() - begin).count() / kRounds;
    };
    const double decimated = timeOf(CurveDrawing::Decimated);
    const double naive = timeOf(CurveDrawing::SegmentBySegment);
    state.counters["decimated_ms"] = decimated;
    state.counters["per_segment_ms"] = naive;
    state.counters["per_segment_over_decimated"] = naive / decimated;
}
BENCHMARK(BM_ChartRedraw)->Unit(benchmark::kMillisecond);

void BM_ChartRedrawPerSegment(benchmark::State& state) {
    fillFullDataset();
    QImage image(kPlotPixels, QImage::Format_RGB32);
    chart::PointTable table;
    for (auto _ : state) {
        redraw(image, table, CurveDrawing::SegmentBySegment);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ChartRedrawPerSegment)->Unit(benchmark::kMillisecond);

// One decimated redraw on a screen of pixel ratio Arg: the same plot in logical pixels, its
// curves one logical pixel wide (Arg x Arg copies of the one-pixel curve).
void BM_ChartRedrawAtRatio(benchmark::State& state) {
    fillFullDataset();
    const int ratio = static_cast<int>(state.range(0));
    QImage image(kPlotPixels * ratio, QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    chart::PointTable table;
    for (auto _ : state) {
        redraw(image, table, CurveDrawing::Decimated);
        benchmark::ClobberMemory();
    }
    state.counters["device_pixels"] = double(image.width()) * image.height();
}
BENCHMARK(BM_ChartRedrawAtRatio)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// The window's own redraw (labels, ChartMax / ChartMin, point table) and the plot's paint.
void BM_WindowRedrawAndPaint(benchmark::State& state) {
    fillFullDataset();
    const AppServices services;
    frmdisplay window(services);
    window.resize(window.minimumSize());
    QImage image(window.plot()->size(), QImage::Format_RGB32);
    for (auto _ : state) {
        window.RedrawHistoryChart();
        window.plot()->render(&image);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_WindowRedrawAndPaint)->Unit(benchmark::kMillisecond);

// The dataset in °C, shown in °F.
void fillFullCelsiusDataset() {
    fillFullDataset();
    for (int k = 0; k < 4; ++k)
        user().ChannelInfo[k].Unit = QStringLiteral("\u00B0C");
    user().Fahrenheit = kTrue;
}

void BM_FahrenheitDisplayCopy(benchmark::State& state) {
    fillFullCelsiusDataset();
    for (auto _ : state) {
        const analysis::DisplayRecord shown(user());
        benchmark::DoNotOptimize(shown.get().SampleValue.data());
    }
    user().Fahrenheit = kFalse;
}
BENCHMARK(BM_FahrenheitDisplayCopy)->Unit(benchmark::kMillisecond);

void BM_WindowLoadStepFahrenheit(benchmark::State& state) {
    fillFullCelsiusDataset();
    const AppServices services;
    frmdisplay window(services);
    window.resize(window.minimumSize());
    for (auto _ : state) {
        window.loadFromDataset();
        benchmark::DoNotOptimize(window.start);
    }
    user().Fahrenheit = kFalse;
}
BENCHMARK(BM_WindowLoadStepFahrenheit)->Unit(benchmark::kMillisecond);

// View > Temperature in °F switched with the window open: every view of the window refreshed.
void BM_TemperatureUnitSwitch(benchmark::State& state) {
    fillFullCelsiusDataset();
    const AppServices services;
    frmdisplay window(services);
    window.resize(window.minimumSize());
    for (auto _ : state) {
        user().Fahrenheit = user().Fahrenheit != kFalse ? kFalse : kTrue;
        window.refreshTemperatureUnit();
        benchmark::DoNotOptimize(window.start);
        // The analysis it starts runs on a worker thread: let it finish outside the timing, so
        // the workers do not pile up.
        state.PauseTiming();
        while (window.analysis()->computing())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        state.ResumeTiming();
    }
    user().Fahrenheit = kFalse;
}
BENCHMARK(BM_TemperatureUnitSwitch)->Unit(benchmark::kMillisecond);

} // namespace

namespace {

// One step of dragging the window's frame: the frame changes between s and s + 0.05 times the
// design, the window is re-laid for it (anchored controls, the grown chart's point table) and
// painted whole. Argument: s x 100.
void BM_WindowResizeStep(benchmark::State& state) {
    fillFullDataset();
    const double s = state.range(0) / 100.0;
    const AppServices services;
    frmdisplay window(services);
    window.show();
    const double perTwip = window.logicalDpiX() / kTwipsPerInch;
    auto frameAt = [&](double scale) {
        return QSize(static_cast<int>(std::ceil(kWindowDesignWidth * scale * perTwip)),
                     static_cast<int>(std::ceil(kWindowDesignHeight * scale * perTwip)));
    };
    const QSize frames[2] = {frameAt(s), frameAt(s + 0.05)};
    QImage image(frames[1], QImage::Format_RGB32);
    int step = 0;
    using Clock = std::chrono::steady_clock;
    Clock::duration layoutTime{}, paintTime{};
    for (auto _ : state) {
        const auto begin = Clock::now();
        window.resize(frames[step++ % 2]);
        window.flushLayout();
        const auto laidOut = Clock::now();
        window.render(&image);
        benchmark::ClobberMemory();
        layoutTime += laidOut - begin;
        paintTime += Clock::now() - laidOut;
    }
    const double steps = std::max<double>(1, step);
    state.counters["layout_ms"] =
        std::chrono::duration<double, std::milli>(layoutTime).count() / steps;
    state.counters["paint_ms"] =
        std::chrono::duration<double, std::milli>(paintTime).count() / steps;
    // Of the paint, the chart canvas alone (grid and curves).
    QImage canvas(window.plot()->size(), QImage::Format_RGB32);
    const auto canvasBegin = Clock::now();
    for (int i = 0; i < 5; ++i)
        window.plot()->render(&canvas, QPoint(), QRegion(), QWidget::DrawWindowBackground);
    state.counters["canvas_ms"] =
        std::chrono::duration<double, std::milli>(Clock::now() - canvasBegin).count() / 5;
    window.resize(frames[0]);
    window.flushLayout();
    state.counters["growth_px_wide"] = window.layoutGrowth().width();
    state.counters["plot_px_wide"] = window.plot()->width();
    state.counters["frame_ms_60Hz"] = 1000.0 / 60;
}
BENCHMARK(BM_WindowResizeStep)->Arg(100)->Arg(200)->Unit(benchmark::kMillisecond);

} // namespace
