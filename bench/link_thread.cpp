// The link thread's own cost per job (what a poll tick adds besides its exchange), and how long
// the real-time window waits for its first read at 9600 baud.
#include "core/link/LinkThread.h"
#include "core/realtime/RecorderInfo.h"
#include "recorder/SimDevice.h"
#include "recorder/SimLine.h"
#include "recorder/SimRecorder.h"

#include <QCoreApplication>
#include <QEventLoop>

#include <benchmark/benchmark.h>

namespace {

using namespace korvalo;

void BM_PostToDeliveryRoundTrip(benchmark::State& state) {
    LinkThread thread({});
    QObject receiver;
    for (auto _ : state) {
        QEventLoop loop;
        thread.post<int>(
            &receiver, [](LinkSession&, LinkJobContext&) { return 1; },
            [&loop](int) { loop.quit(); });
        loop.exec();
    }
}
BENCHMARK(BM_PostToDeliveryRoundTrip)->Unit(benchmark::kMicrosecond);

// Status, text block, live values and the limits of `channels` channels, the line paced at
// 9600 baud with the exchange's real pauses.
void BM_ReadRecorderInfoAt9600Baud(benchmark::State& state) {
    const int channels = static_cast<int>(state.range(0));
    sim::SimRecorderConfig config;
    config.typeChannels = channels;
    sim::SimRecorder recorder(config);
    sim::SimDevice device(recorder);
    device.faults().pace9600 = true;
    LinkSession session([&device](const QString&, LineOpenError&) -> std::unique_ptr<SerialLine> {
        return std::make_unique<sim::SimLine>(device);
    });
    session.open(QStringLiteral("sim"));
    const QString countText = QString::number(channels);
    for (auto _ : state) {
        const RecorderInfoReplies replies = readRecorderInfo(session, countText);
        if (!replies.complete())
            state.SkipWithError("the simulated recorder did not answer");
    }
}
BENCHMARK(BM_ReadRecorderInfoAt9600Baud)
    ->Arg(2)
    ->Arg(4)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5)
    ->UseRealTime();

} // namespace
