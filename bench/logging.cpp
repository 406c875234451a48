// What the debug log costs: a status exchange against the in-process simulator on a virtual
// clock (no waits, so the exchange's own work is all there is) with korvalo.link off and on,
// and a log line of a category that is off.
#include "support/sim/SimFixture.h"

#include "core/link/LinkLogging.h"
#include "core/link/Packet.h"

#include <QLoggingCategory>

#include <benchmark/benchmark.h>

namespace {

using korvalo::testing::SimRig;

// Lines are made but go nowhere: the cost of formatting them, not of a terminal.
void dropMessage(QtMsgType, const QMessageLogContext&, const QString&) {}

void statusExchanges(benchmark::State& state, const char* rules) {
    QLoggingCategory::setFilterRules(QString::fromLatin1(rules));
    const QtMessageHandler previous = qInstallMessageHandler(&dropMessage);
    SimRig rig;
    for (auto _ : state) {
        const bool ok = rig.session.PacketExchange(korvalo::BuildReadStatus(rig.session.SendBuf));
        benchmark::DoNotOptimize(ok);
    }
    qInstallMessageHandler(previous);
    QLoggingCategory::setFilterRules(QString());
}

void StatusExchangeLogOff(benchmark::State& state) {
    statusExchanges(state, "");
}
BENCHMARK(StatusExchangeLogOff)->Unit(benchmark::kMicrosecond);

void StatusExchangeLogOn(benchmark::State& state) {
    statusExchanges(state, "korvalo.link.debug=true");
}
BENCHMARK(StatusExchangeLogOn)->Unit(benchmark::kMicrosecond);

// A line of a category that is off: the check, and nothing formatted.
void LineOfACategoryThatIsOff(benchmark::State& state) {
    QLoggingCategory::setFilterRules(QString());
    const QString path = QStringLiteral("/home/user/run.vrd");
    long long count = 0;
    for (auto _ : state) {
        qCDebug(korvalo::linkLog, "%s: %lld", qUtf8Printable(path), ++count);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(LineOfACategoryThatIsOff)->Unit(benchmark::kNanosecond);

} // namespace
