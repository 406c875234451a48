// The packet exchange through the real port (QSerialPort) against korvalo-sim on a
// pseudo-terminal: how long after the last reply byte the exchange returns, and how long a link
// probe (read live values, up to three tries) takes.
#include "support/serial/SimProcess.h"

#include "core/link/Packet.h"
#include "core/link/PacketExchange.h"
#include "serial/QtSerialLine.h"

#include <benchmark/benchmark.h>

#include <optional>

namespace {

using korvalo::PacketSession;
using Clock = std::chrono::steady_clock;

using Simulator = korvalo::testing::SimProcess;

// Passes everything to the real line and notes when the expected number of bytes was first
// seen waiting: the arrival of the last reply byte as the exchange can know it.
class TimingLine final : public korvalo::SerialLine {
public:
    explicit TimingLine(korvalo::SerialLine& line) : m_line(line) {}
    void expect(qint64 bytes) {
        m_expected = bytes;
        m_complete.reset();
    }
    std::optional<Clock::time_point> completeAt() const { return m_complete; }

    bool isOpen() const override { return m_line.isOpen(); }
    bool setSettings(const korvalo::LineSettings& s) override { return m_line.setSettings(s); }
    bool write(const QByteArray& b) override { return m_line.write(b); }
    bool drain(std::chrono::milliseconds t) override { return m_line.drain(t); }
    void discardInput() override { m_line.discardInput(); }
    qint64 bytesAvailable() override {
        const qint64 count = m_line.bytesAvailable();
        if (count >= m_expected && !m_complete)
            m_complete = Clock::now();
        return count;
    }
    QByteArray readAll() override { return m_line.readAll(); }
    bool waitForData(std::chrono::milliseconds t) override { return m_line.waitForData(t); }
    bool failed() const override { return m_line.failed(); }
    QString errorString() const override { return m_line.errorString(); }

private:
    korvalo::SerialLine& m_line;
    qint64 m_expected = 0;
    std::optional<Clock::time_point> m_complete;
};

double milliseconds(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

// Time from the reply's last byte to the exchange's return, for a short and a long reply, with
// and without 9600-baud pacing.
void BM_ReturnAfterLastReplyByte(benchmark::State& state) {
    const bool block = state.range(0) != 0;
    const bool paced = state.range(1) != 0;
    Simulator sim(paced ? QStringList{"--pace"} : QStringList{});
    korvalo::QtSerialLine port;
    if (!port.open(sim.path()).ok()) {
        state.SkipWithError("cannot open the simulator's pseudo-terminal");
        return;
    }
    TimingLine line(port);
    PacketSession session(&line);
    double afterLastByte = 0;
    double total = 0;
    int failures = 0;
    for (auto _ : state) {
        const int16_t length = block ? korvalo::BuildReadDataBlock(session.SendBuf, 0)
                                     : korvalo::BuildReadStatus(session.SendBuf);
        line.expect(length);
        const auto start = Clock::now();
        const bool ok = session.PacketExchange(length);
        const auto end = Clock::now();
        if (!ok || !line.completeAt()) {
            ++failures;
            continue;
        }
        afterLastByte += milliseconds(end - *line.completeAt());
        total += milliseconds(end - start);
    }
    const double n = double(state.iterations() - failures);
    state.counters["after_last_byte_ms"] = n > 0 ? afterLastByte / n : 0;
    state.counters["exchange_ms"] = n > 0 ? total / n : 0;
    state.counters["failures"] = failures;
}
BENCHMARK(BM_ReturnAfterLastReplyByte)
    ->ArgNames({"block", "paced"})
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({0, 1})
    ->Args({1, 1})
    ->Iterations(20)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// A link probe: read live values with the retry rule, against an answering recorder, one that
// answers only the third try, and a silent one.
void BM_LinkProbe(benchmark::State& state) {
    const int silentTries = int(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        QStringList arguments{"--channels", "4"};
        if (silentTries > 0)
            arguments << "--silent"
                      << "--faulty-requests" << QString::number(silentTries);
        Simulator sim(arguments);
        korvalo::QtSerialLine port;
        if (!port.open(sim.path()).ok()) {
            state.SkipWithError("cannot open the simulator's pseudo-terminal");
            return;
        }
        PacketSession session(&port);
        state.ResumeTiming();
        const bool linked =
            session.request([](QByteArray& b) { return korvalo::BuildReadLiveValues(b, 4); });
        benchmark::DoNotOptimize(linked);
        state.PauseTiming();
        state.counters["linked"] = linked;
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LinkProbe)
    ->ArgName("silent_tries")
    ->Arg(0)
    ->Arg(2)
    ->Arg(3)
    ->Iterations(3)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

} // namespace
