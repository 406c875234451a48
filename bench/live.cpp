// One poll tick's work after the exchange, with the live buffer full (15000 samples) and both
// sheets shown in views; and one live chart redraw at the widest window.
#include "core/realtime/LiveChart.h"
#include "core/realtime/LiveJournal.h"
#include "core/realtime/LiveMonitor.h"
#include "render/chart/ChartPainter.h"

#include <QImage>
#include <QPainter>
#include <QTableView>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace korvalo {
namespace {

// Both lists and each poll's values share one channel order: temperature first, humidity second.
const QStringList kLabels{QStringLiteral("Temperature \u00b0C"), QStringLiteral("Humidity %RH")};
const QStringList kNames{QStringLiteral("Temperature"), QStringLiteral("Humidity")};
// Pic1 at 96 dpi: 7695 x 7620 twips.
constexpr int kCanvasPixelsWide = 513;
// At 15 twips per pixel, 7695 / 15 = 513 and 7620 / 15 = 508.
constexpr int kCanvasPixelsHigh = 508;

// The channel count of 2 has to match the two values in each poll below.
OnlineRecordHeader header() {
    OnlineRecordHeader h;
    h.title = QStringLiteral("Bench");
    h.recorderName = QStringLiteral("KV-TH2");
    h.channels = 2;
    return h;
}

void PollTickAtFullBuffer(benchmark::State& state) {
    const bool syncJournal = state.range(0) != 0;
    QTemporaryDir dir;
    LiveMonitor monitor(dir.path());
    // Sync stays off while the buffer fills, so thousands of untimed polls do not wait for the
    // disk; the benchmark's argument takes effect only before the timed loop.
    monitor.recorder().setJournalSyncToDisk(false);
    monitor.setUpSheets(kLabels, kNames);
    // Limits are text, one per channel. A temperature of 40 lies above its upper limit of 30,
    // while a humidity of 50 stays within 20 to 80.
    const QStringList up{QStringLiteral("30"), QStringLiteral("80")};
    const QStringList down{QStringLiteral("10"), QStringLiteral("20")};
    const QDateTime now = QDateTime::currentDateTime();
    const QString time = QStringLiteral("2006-11-08 14:05:09");
    // Fill the buffer and the warn list, keeping away from the 15000th poll's file.
    for (int s = 0; s < kLiveCapacity + 10; ++s) {
        monitor.pollSucceeded({40.0f, 50.0f}, up, down, time, header(), now);
        // Pending records are written one short of a full batch, so pollSucceeded itself never
        // reaches the batch's end.
        if (monitor.recorder().recordLen() >= kOnlineRecordBatch - 1)
            monitor.writePending(header(), now);
    }
    // The views are attached once the buffer is full, as the window shows them.
    QTableView sheet;
    sheet.setModel(&monitor.sheet());
    QTableView warn;
    warn.setModel(&monitor.warnList());
    sheet.resize(600, 300);
    warn.resize(600, 300);
    monitor.recorder().setJournalSyncToDisk(syncJournal);
    int polls = 0;
    for (auto _ : state) {
        // The mask cycles the temperature through 40 to 47: successive ticks differ, yet each is
        // above the limit of 30.
        monitor.pollSucceeded({40.0f + (polls & 7), 50.0f}, up, down, time, header(), now);
        if (monitor.recorder().recordLen() >= kOnlineRecordBatch - 1) {
            // The batch write is kept out of the timing, which would otherwise charge a whole file
            // to one tick.
            state.PauseTiming();
            monitor.writePending(header(), now);
            state.ResumeTiming();
        }
        ++polls;
    }
    // These two show whether the run really had a full buffer and a filled warn list.
    state.counters["buffered"] = monitor.buffer().count();
    state.counters["warn_rows"] = monitor.warnList().rowCount();
}
BENCHMARK(PollTickAtFullBuffer)
    ->Arg(0)
    ->Arg(1)
    ->ArgName("journal_sync")
    ->Unit(benchmark::kMicrosecond);

// The same tick from ten buffered samples on (2000 ticks reach about 2000 samples).
void PollTickFromTenSamples(benchmark::State& state) {
    QTemporaryDir dir;
    LiveMonitor monitor(dir.path());
    monitor.recorder().setJournalSyncToDisk(false);
    monitor.setUpSheets(kLabels, kNames);
    const QStringList up{QStringLiteral("30"), QStringLiteral("80")};
    const QStringList down{QStringLiteral("10"), QStringLiteral("20")};
    const QDateTime now = QDateTime::currentDateTime();
    const QString time = QStringLiteral("2006-11-08 14:05:09");
    for (int s = 0; s < 10; ++s)
        monitor.pollSucceeded({40.0f, 50.0f}, up, down, time, header(), now);
    QTableView sheet;
    sheet.setModel(&monitor.sheet());
    QTableView warn;
    warn.setModel(&monitor.warnList());
    sheet.resize(600, 300);
    warn.resize(600, 300);
    for (auto _ : state)
        monitor.pollSucceeded({41.0f, 50.0f}, up, down, time, header(), now);
}
// The count is fixed because each tick lengthens the buffer: 10 + 2000 = 2010 samples at the end,
// well before the 15000th poll, so the loop needs no writePending.
BENCHMARK(PollTickFromTenSamples)->Iterations(2000)->Unit(benchmark::kMicrosecond);

// The temperature climbs from -40 to 119 and drops back every 160 samples; the humidity steps by 7
// modulo 100, so both curves keep moving across the plot.
void LiveChartRedrawWidestWindow(benchmark::State& state) {
    LiveBuffer buffer;
    for (int s = 0; s < kLiveCapacity; ++s)
        buffer.push(QStringLiteral("t"), LiveValues{static_cast<float>(s % 160 - 40),
                                                    static_cast<float>((s * 7) % 100)});
    QImage image(kCanvasPixelsWide, kCanvasPixelsHigh, QImage::Format_RGB32);
    const double twipsPerPixel = 15.0;
    const QSizeF plot(kCanvasPixelsWide * twipsPerPixel, kCanvasPixelsHigh * twipsPerPixel);
    chart::PointTable points;
    const LiveWindow window = liveWindow(buffer.count(), kLiveZoomMax, kLiveSliderMax);
    // The picture the window's chart canvas paints from the point table.
    chart::ChartPicture picture;
    picture.plot = plot;
    // The picture holds only a pointer, so rebuilding the table in place each round is enough; the
    // table must outlive the picture.
    picture.points = &points;
    for (auto _ : state) {
        buildLivePointTable(points, buffer, window, 2, plot.width(), plot.height());
        // A new painter each round ends with the loop body, since an image takes only one active
        // painter at a time.
        QPainter painter(&image);
        painter.scale(1.0 / twipsPerPixel, 1.0 / twipsPerPixel);
        chart::draw(painter, picture);
    }
    // Both ends of the window are inclusive, hence the 1 added.
    state.counters["window"] = window.end - window.start + 1;
}
BENCHMARK(LiveChartRedrawWidestWindow)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace korvalo
