// Drawing one report page and one graph page: on the preview's screen canvas and on a 600 dpi
// page (a PDF document standing in for the printer), with a full chart window of 30001 samples.
#include "core/print/PrintUnits.h"
#include "core/state/Statistics.h"
#include "core/state/User.h"
#include "render/print/GraphPage.h"
#include "render/print/ReportPage.h"

#include <QBuffer>
#include <QDateTime>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <benchmark/benchmark.h>

#include <cmath>

using namespace korvalo;

namespace {

// Fills the shared user() record with four synthetic channels and times drawing a report page or a
// graph page from it, on an image and in a PDF. The counts are set before ComputeStatistics, and
// the chart limits follow from its results. The page inputs point at that same record and derive
// pagination or chart window from it, so each benchmark loads its dataset first and builds its
// input afterwards. Loading and input building stay outside the timed loops.
void loadDataset(int samples) {
    UserRecord& data = user();
    data.DataTitle = QStringLiteral("Benchmark");
    data.ChannelCount = 4;
    for (int c = 0; c < 4; ++c) {
        data.ChannelInfo[size_t(c)] = {
            QString::number(c + 1), QStringLiteral("Temp"), QStringLiteral("C"), {}};
    }
    const QDateTime first(QDate(2007, 3, 5), QTime(14, 0, 0));
    // Samples are one minute apart, so 30001 of them span 30000 minutes, or 20 days and 20 hours.
    for (int j = 0; j < samples; ++j) {
        data.SampleTime[size_t(j)] =
            first.addSecs(60 * j).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        // A slow wave plus a small fast ripple keeps values within 14.7 to 25.3. The wave repeats
        // after about 6283 samples on the first channel and 1571 on the fourth, and the ripple
        // makes neighbouring samples differ.
        for (int c = 0; c < 4; ++c)
            data.SampleValue[size_t(j)][size_t(c)] =
                float(20 + 5 * std::sin(j * 0.001 * (c + 1)) + 0.3 * std::sin(j * 1.7));
    }
    data.SampleCount = samples;
    data.ViewCount = samples;
    ComputeStatistics();
    // The margin of 5 on both sides keeps the curves off the chart's edges: a maximum of 25.3
    // gives a limit of 30.3.
    for (int c = 0; c < 4; ++c) {
        data.ChartMax[size_t(c)] = float(data.ChannelStats[StatMax][size_t(c)] + 5);
        data.ChartMin[size_t(c)] = float(data.ChannelStats[StatMin][size_t(c)] - 5);
    }
}

print::GraphPageInput graphInput() {
    print::GraphPageInput input;
    // Holds a pointer, not a copy, so a later loadDataset changes what this input draws.
    input.data = &user();
    input.chart = print::chartWindowOf(user(), 0);
    for (int i = 0; i < 36; ++i)
        input.chart.scaleLabels[size_t(i)] = QStringLiteral("25.00");
    input.printChannel = {0, 1, 1, 1, 1};
    return input;
}

print::ReportInput reportInput() {
    print::ReportInput input;
    input.data = &user();
    input.pagination = print::paginateReport(user().ViewCount, user().ChannelCount);
    return input;
}

// The preview canvas: an A4 page at 96 dpi.
QImage screenPage() {
    // 210 mm by 297 mm at 96 dpi is 793.7 by 1122.5 pixels, rounded up; 96 dots per inch is 3779.5
    // per metre, hence 3780 below.
    QImage image(794, 1123, QImage::Format_RGB32);
    image.setDotsPerMeterX(3780);
    image.setDotsPerMeterY(3780);
    return image;
}

// A one-page document at 600 dpi, drawn by `draw`.
template <class Draw> void drawOn600DpiPage(Draw draw) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setResolution(600);
    // Empty margins leave the whole sheet to the drawing code. Layout and resolution are set
    // before the painter starts the page.
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
    QPainter painter(&writer);
    draw(painter, print::CanvasMetrics::of(writer));
    // Ending the painter completes the document, so the size read next covers all of the output.
    painter.end();
    benchmark::DoNotOptimize(buffer.size());
}

void BM_ReportPageOnScreen(benchmark::State& state) {
    loadDataset(30001);
    const print::ReportInput input = reportInput();
    QImage image = screenPage();
    for (auto _ : state) {
        // Clearing is part of the measured time. The painter lives for one pass only, so it has
        // let go of the image before the next fill.
        image.fill(Qt::white);
        QPainter painter(&image);
        print::drawReportPage(painter, print::CanvasMetrics::of(image), input, 2);
    }
}
BENCHMARK(BM_ReportPageOnScreen)->Unit(benchmark::kMillisecond);

void BM_ReportPageAt600Dpi(benchmark::State& state) {
    loadDataset(30001);
    const print::ReportInput input = reportInput();
    for (auto _ : state)
        drawOn600DpiPage([&](QPainter& painter, const print::CanvasMetrics& canvas) {
            print::drawReportPage(painter, canvas, input, 2);
        });
}
BENCHMARK(BM_ReportPageAt600Dpi)->Unit(benchmark::kMillisecond);

void BM_GraphPageOnScreen(benchmark::State& state) {
    loadDataset(int(state.range(0)));
    const print::GraphPageInput input = graphInput();
    QImage image = screenPage();
    for (auto _ : state) {
        image.fill(Qt::white);
        QPainter painter(&image);
        print::drawGraphPage(painter, print::CanvasMetrics::of(image), input);
    }
}
BENCHMARK(BM_GraphPageOnScreen)->Arg(1000)->Arg(30001)->Unit(benchmark::kMillisecond);

void BM_GraphPageAt600Dpi(benchmark::State& state) {
    loadDataset(int(state.range(0)));
    const print::GraphPageInput input = graphInput();
    // Each pass creates and finishes a new document, so PDF set-up and output are measured along
    // with the drawing.
    for (auto _ : state)
        drawOn600DpiPage([&](QPainter& painter, const print::CanvasMetrics& canvas) {
            print::drawGraphPage(painter, canvas, input);
        });
}
BENCHMARK(BM_GraphPageAt600Dpi)->Arg(1000)->Arg(30001)->Unit(benchmark::kMillisecond);

} // namespace
