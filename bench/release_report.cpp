// The release report of a full dataset (30001 samples x 4 channels, a minute apart, with
// excursions on every channel): made and drawn into a PDF in process, and as
// `korvalo-cli report` (the command, its helper and the file) from a data file on disk.
#include "support/core/CliRun.h"

#include "core/files/DataFile.h"
#include "core/report/ReleaseReport.h"
#include "render/print/PdfOutput.h"
#include "render/print/ReleasePage.h"

#include <QDateTime>
#include <QFile>
#include <QPagedPaintDevice>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cmath>

using namespace korvalo;

namespace {

// Times a release report over kMaxSamples samples in two ways. fullDataset() builds values that
// cross the limits set by profile(): the first channel swings between 1 and 9 against limits of 2
// and 8, the humidity between 55 and 95 against 90. BM_ReleaseReportPdf prepares both before its
// loop, so only making the report, laying out its pages and drawing the PDF count.
// BM_ReportCommand writes its input files to a temporary folder first and times the command that
// reads them.
DataFileContent fullDataset() {
    DataFileContent content;
    content.DataTitle = QStringLiteral("Benchmark");
    content.RecorderName = QStringLiteral("KV-TH4");
    content.ChannelCount = 4;
    const char* units[] = {"\u00B0C", "%RH", "\u00B0C", "\u00B0C"};
    for (int c = 0; c < 4; ++c)
        content.ChannelInfo[size_t(c)] = {
            QString::number(c + 1), QStringLiteral("Channel"), QString::fromUtf8(units[c]), {}};
    content.SampleCount = kMaxSamples;
    const QDateTime first(QDate(2026, 3, 1), QTime(0, 0, 0));
    for (int j = 0; j < kMaxSamples; ++j) {
        content.SampleTime.push_back(
            first.addSecs(60 * j).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
        std::array<float, kChannelSlots> values{};
        // The factor c + 1 gives each channel its own period, about 3142 samples for the first and
        // 785 for the fourth, so their excursions do not coincide.
        for (int c = 0; c < 4; ++c)
            values[size_t(c)] = float(5 + 4 * std::sin(j * 0.002 * (c + 1)));
        // Replaces what the loop stored for the humidity channel, so it has to come after the
        // loop.
        values[1] = float(75 + 20 * std::sin(j * 0.003));
        content.SampleValue.push_back(values);
    }
    return content;
}

analysis::AlarmProfile profile() {
    analysis::AlarmProfile p;
    p.name = QStringLiteral("Vaccine 2-8");
    for (int slot : {0, 2, 3}) {
        p.level(slot, analysis::AlarmLevel::High1) =
            analysis::AlarmLimit{8.0, {analysis::Allowance::Kind::Cumulative, 3600.0}};
        p.level(slot, analysis::AlarmLevel::Low1) = analysis::AlarmLimit{2.0, {}};
    }
    p.level(1, analysis::AlarmLevel::High1) = analysis::AlarmLimit{90.0, {}};
    return p;
}

void BM_ReleaseReportPdf(benchmark::State& state) {
    const DataFileContent content = fullDataset();
    const analysis::AlarmProfile judged = profile();
    qint64 bytes = 0;
    size_t pages = 0;
    for (auto _ : state) {
        const auto made = report::makeReleaseReport(viewOf(content), judged, {}, {},
                                                    report::printedAtNow(), 83.144);
        const print::ReleaseReportInput input = print::releaseReportInputOf(*made);
        // The drawing function holds input by reference. That works because makePdf returns the
        // finished bytes while input is still alive in this pass.
        const print::PdfDocument pdf = print::makePdf(
            print::fullPageA4(QPageLayout::Portrait), print::kPdfResolution,
            QStringLiteral("Release Report"),
            [&input](QPainter& painter, QPagedPaintDevice& device) {
                return print::drawReleaseDocument(painter, device, input);
            },
            report::reportXmpPacket(made->content.metadata));
        bytes = pdf.bytes.size();
        pages = input.pages.size();
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["pdf_bytes"] = double(bytes);
    state.counters["pages"] = double(pages);
}
BENCHMARK(BM_ReleaseReportPdf)->Unit(benchmark::kMillisecond);

void BM_ReportCommand(benchmark::State& state) {
    QTemporaryDir folder;
    const QString data = folder.filePath(QStringLiteral("full.vrd"));
    const QString profiles = folder.filePath(QStringLiteral("profiles.conf"));
    QFile file(profiles);
    // The loop has not started yet, so after SkipWithError the function must return without
    // entering it.
    if (!writeDataFile(data, viewOf(fullDataset())) || !file.open(QIODevice::WriteOnly)) {
        state.SkipWithError("cannot write the input files");
        return;
    }
    // Channels count from 1 in this text but from 0 in profile(): ch2_high1 is the limit of slot
    // 1.
    file.write("[profile Vaccine 2-8]\nch1_high1 = 8\nch1_high1_allowance = cumulative 60\n"
               "ch1_low1 = 2\nch2_high1 = 90\nch3_high1 = 8\nch4_low1 = 2\n");
    // QFile buffers its writes; without closing it here the command could find an empty or partial
    // profile file.
    file.close();
    const QStringList arguments = {
        "report",       data,        "--profiles",
        profiles,       "--profile", "Vaccine 2-8",
        "--no-archive", "-o",        folder.filePath(QStringLiteral("report.pdf"))};
    for (auto _ : state) {
        const testing::CliRun run = testing::runCli(arguments);
        if (run.exitCode != 0) {
            state.SkipWithError("korvalo-cli report failed");
            return;
        }
    }
    // Each run writes to the same path, so this is the size of the last run's file.
    state.counters["pdf_bytes"] = double(QFileInfo(folder.filePath("report.pdf")).size());
}
BENCHMARK(BM_ReportCommand)->Unit(benchmark::kMillisecond);

} // namespace
