// korvalo-cli print: the sheet report or the graph page of a data file as a PDF, drawn by the
// application's own printout routines with the chart window of every sample.
#include "CliCommand.h"

#include "core/files/DataFile.h"
#include "core/print/ChartWindow.h"
#include "core/state/Statistics.h"
#include "core/state/User.h"
#include "render/print/GraphPage.h"
#include "render/print/PdfOutput.h"
#include "render/print/ReportPage.h"

#include <QFileInfo>
#include <QPagedPaintDevice>

#include <cstdio>

namespace korvalo::cli {

namespace {

struct PrintOptions {
    QString input;
    QString output;
    bool sheet = false;
    bool graph = false;
    bool landscape = false;
    QString channels; // "1,2" when given
};

void declarePrint(QCommandLineParser& parser) {
    parser.addPositionalArgument(QStringLiteral("IN.vrd"), QStringLiteral("The data file."));
    parser.addOption({QStringLiteral("sheet"), QStringLiteral("Print the sheet report.")});
    parser.addOption({QStringLiteral("graph"), QStringLiteral("Print the graph page.")});
    parser.addOption({QStringLiteral("channels"),
                      QStringLiteral("The graph's channels, counted from 1 (default: all)."),
                      QStringLiteral("1,2,..")});
    parser.addOption(
        {QStringLiteral("landscape"), QStringLiteral("Lay the graph page out in landscape.")});
    parser.addOption(
        {QStringLiteral("o"), QStringLiteral("The PDF file to write."), QStringLiteral("OUT.pdf")});
}

// The options read back; an error text when they do not fit the usage.
QString readOptions(const QCommandLineParser& parser, PrintOptions& options) {
    const QStringList inputs = parser.positionalArguments();
    options.sheet = parser.isSet(QStringLiteral("sheet"));
    options.graph = parser.isSet(QStringLiteral("graph"));
    options.landscape = parser.isSet(QStringLiteral("landscape"));
    options.channels = parser.value(QStringLiteral("channels"));
    options.output = parser.value(QStringLiteral("o"));
    if (inputs.size() > 1)
        return QStringLiteral("only one input file");
    options.input = inputs.value(0);
    if (options.input.isEmpty() || options.output.isEmpty())
        return QStringLiteral("an input file and -o OUT.pdf are needed");
    if (options.sheet == options.graph)
        return QStringLiteral("choose one of --sheet and --graph");
    if (parser.isSet(QStringLiteral("channels")) && !options.graph)
        return QStringLiteral("--channels applies to --graph only");
    return {};
}

// PrintChannel from "1,3": channel numbers counted from 1 as in the print dialog.
bool parseChannels(const QString& list, int channelCount, std::array<int16_t, 5>& printChannel) {
    printChannel.fill(0);
    if (list.isEmpty()) {
        for (int c = 1; c <= channelCount; ++c)
            printChannel[size_t(c)] = 1;
        return channelCount > 0;
    }
    bool any = false;
    for (const QString& part : list.split(QLatin1Char(','))) {
        bool ok = false;
        const int c = part.trimmed().toInt(&ok);
        if (!ok || c < 1 || c > channelCount)
            return false;
        printChannel[size_t(c)] = 1;
        any = true;
    }
    return any;
}

int runPrint(const QCommandLineParser& parser) {
    PrintOptions options;
    if (const QString error = readOptions(parser, options); !error.isEmpty())
        return usageError("print", error);

    if (!QFileInfo(options.input).isFile()) {
        std::fprintf(stderr, "korvalo-cli print: %s: no such file\n", qPrintable(options.input));
        return kExitFailure;
    }
    const DataFileReadResult read = readDataFile(options.input);
    if (!read.ok()) {
        std::fprintf(stderr, "korvalo-cli print: %s: %s\n", qPrintable(options.input),
                     qPrintable(dataFileErrorText(read)));
        return kExitFailure;
    }
    UserRecord& data = user();
    copyIntoRecord(read.content, data);
    ComputeStatistics();
    if (data.SampleCount < 1) {
        std::fprintf(stderr, "korvalo-cli print: %s holds no samples\n", qPrintable(options.input));
        return kExitFailure;
    }

    const print::ChartWindow chart = print::wholeDatasetChart(data);
    data.ViewCount = chart.viewCount;
    data.ChartMax = chart.chartMax;
    data.ChartMin = chart.chartMin;

    bool written = false;
    if (options.sheet) {
        if (options.landscape)
            std::fprintf(stderr, "korvalo-cli print: the sheet report is always portrait\n");
        print::ReportInput input;
        input.data = &data;
        input.start = chart.start;
        input.pagination = print::paginateReport(data.ViewCount, data.ChannelCount);
        written = print::writePdf(options.output, print::fullPageA4(QPageLayout::Portrait),
                                  print::kPdfResolution, data.DataTitle,
                                  [&input](QPainter& painter, QPagedPaintDevice& device) {
                                      return print::drawReportDocument(painter, device, input);
                                  });
    } else {
        print::GraphPageInput input;
        input.data = &data;
        input.chart = chart;
        if (!parseChannels(options.channels, data.ChannelCount, input.printChannel)) {
            std::fprintf(stderr, "korvalo-cli print: --channels must list channels 1 to %d\n",
                         int(data.ChannelCount));
            return kExitUsage;
        }
        const auto orientation = options.landscape ? QPageLayout::Landscape : QPageLayout::Portrait;
        written = print::writePdf(
            options.output, print::fullPageA4(orientation), print::kPdfResolution, data.DataTitle,
            [&input](QPainter& painter, QPagedPaintDevice& device) {
                print::drawGraphPage(painter, print::CanvasMetrics::of(device), input);
                return true;
            });
    }
    if (!written) {
        std::fprintf(stderr, "korvalo-cli print: cannot write %s\n", qPrintable(options.output));
        return kExitFailure;
    }
    return kExitOk;
}

const CliRegistration registration({"print",
                                    "IN.vrd (--sheet | --graph [--channels 1,2,..]) "
                                    "[--landscape] -o OUT.pdf",
                                    "Print the sheet report or the graph page of a data file "
                                    "to a PDF.",
                                    declarePrint, runPrint});

} // namespace

} // namespace korvalo::cli
