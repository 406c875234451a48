// Read Data through korvalo-sim on a pseudo-terminal, paced at 9600 baud, over the real
// QSerialPort; and the decoding of a block alone.
#include "support/serial/SimProcess.h"

#include "core/link/DownloadBlocks.h"
#include "core/link/DownloadClock.h"
#include "core/link/DownloadRun.h"
#include "recorder/SimFaults.h"
#include "recorder/SimRecorder.h"

#include <benchmark/benchmark.h>

#include <chrono>

namespace korvalo {
namespace {

// The simulated recorder's whole memory, as korvalo-sim has it by default (220 blocks).
int fullMemoryWords() {
    return sim::SimRecorderConfig{}.capacityWords;
}
// Bytes on the line per block: address byte and the 4-byte request out, the 260-byte reply in.
constexpr int kBlockLineBytes = 1 + 4 + 260;
// Pauses the exchange and the download make per block: after the mark-parity switch, after
// the address byte, after the reply, and the rest after the block.
constexpr auto kPrescribedPauses = std::chrono::milliseconds{10 + 10 + 10} + kBlockPause;

int memoryWords() {
    const int words = qEnvironmentVariableIntValue("KORVALO_BENCH_WORDS");
    return words > 0 ? words : fullMemoryWords();
}

void FullMemoryAt9600Baud(benchmark::State& state) {
    const int words = memoryWords();
    testing::SimProcess sim;
    if (!sim.start({"--pace", "--channels", "2", "--words", QString::number(words), "--capacity",
                    QString::number(fullMemoryWords())})) {
        state.SkipWithError("korvalo-sim is not built next to the benchmark");
        return;
    }
    auto session = testing::SimProcess::realPortSession();
    if (!session->open(sim.path())) {
        state.SkipWithError("cannot open the pseudo-terminal");
        return;
    }
    const DownloadRequest request = [&](const RequestBuilder& build) {
        return session->request(build);
    };
    int blocks = 0;
    int records = 0;
    double elapsedMs = 0;
    for (auto _ : state) {
        const auto begin = std::chrono::steady_clock::now();
        const auto status = readRecorderStatus(request);
        if (!status) {
            state.SkipWithError("no status");
            return;
        }
        const DownloadPlan plan = planDownload(*status, 2, recorderClockNow());
        const auto result = downloadSegments(request, plan, 0, plan.segmentCount() - 1);
        if (result.outcome != SegmentDownload::Outcome::Done) {
            state.SkipWithError("download failed");
            return;
        }
        elapsedMs +=
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin)
                .count();
        blocks = plan.segmentCount();
        records = result.records.count();
    }
    const double lineMs =
        std::chrono::duration<double, std::milli>(sim::kByteTime9600 * kBlockLineBytes).count();
    const double prescribedMs =
        lineMs + std::chrono::duration<double, std::milli>(kPrescribedPauses).count();
    state.counters["blocks"] = blocks;
    state.counters["records"] = records;
    state.counters["ms_per_block"] = elapsedMs / (blocks * static_cast<double>(state.iterations()));
    state.counters["line_ms_per_block"] = lineMs;
    state.counters["prescribed_ms_per_block"] = prescribedMs;
}
BENCHMARK(FullMemoryAt9600Baud)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

void DecodeFullBlock(benchmark::State& state) {
    RecorderStatus status;
    status.startClock = recorderClock(2006, 5, 7, 8, 0, 0);
    status.intervalSeconds = 60;
    status.storedWords = fullMemoryWords();
    const DownloadPlan plan = planDownload(status, 2, recorderClockNow());
    sim::SimRecorderConfig config;
    config.storedWords = fullMemoryWords();
    const sim::SimRecorder recorder(config);
    const QByteArray reply = recorder.dataBlockReply(0);
    const BlockRead read{0, 0, plan.segmentCount() - 1};
    DownloadWorkList list;
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            decodeBlock(reply, plan, plan.records, read, plan.segments.back().start, list));
    }
}
BENCHMARK(DecodeFullBlock)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace korvalo
