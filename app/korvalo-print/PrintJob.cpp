// The pages of korvalo-cli print: the sheet report or the graph page of a data file as a PDF,
// drawn by the application's own printout routines with the chart window of every sample.
#include "PrintJob.h"

#include "CliOutput.h"

#include "core/analysis/Fahrenheit.h"
#include "core/analysis/LimitArguments.h"
#include "core/calibration/CalibrationJson.h"
#include "core/files/DataFile.h"
#include "core/print/ChartWindow.h"
#include "core/state/Statistics.h"
#include "core/state/User.h"
#include "render/print/AnalysisPage.h"
#include "render/print/GraphPage.h"
#include "render/print/PdfOutput.h"
#include "render/print/ReportPage.h"

#include <QFileInfo>
#include <QJsonDocument>
#include <QLocale>
#include <QPagedPaintDevice>

#include <cmath>
#include <cstdio>

namespace korvalo::print_cli {

namespace {

// PrintChannel from "1,3": channel numbers counted from 1 as in the print dialog.
bool parseChannels(const QString& list, int channelCount, std::array<int16_t, 5>& printChannel) {
    // Index 0 stays unused, so channelCount may be at most 4. With four channels "1,3" gives
    // 0,1,0,1,0. When false is returned the array may be partly filled and must not be used.
    printChannel.fill(0);
    // An empty list means all channels of the file.
    if (list.isEmpty()) {
        for (int c = 1; c <= channelCount; ++c)
            printChannel[size_t(c)] = 1;
        return channelCount > 0;
    }
    bool any = false;
    for (const QString& part : list.split(QLatin1Char(','))) {
        bool ok = false;
        const int c = part.trimmed().toInt(&ok);
        // One bad entry refuses the whole list: "1,,3" fails on its empty middle part, and "1,5"
        // fails for a file with four channels. A channel named twice is simply set twice.
        if (!ok || c < 1 || c > channelCount)
            return false;
        printChannel[size_t(c)] = 1;
        any = true;
    }
    return any;
}

// The document to the file through the all-or-nothing writer, or to standard output for "-".
FileWriteResult writeOutputPdf(const QString& output, const QPageLayout& layout,
                               const QString& title, const print::PageDrawer& draw) {
    if (!cli::isStandardOutput(output))
        return print::writePdf(output, layout, print::kPdfResolution, title, draw);
    // The PDF is finished in memory first, so an error while drawing leaves nothing half written
    // on standard output.
    const print::PdfDocument document = print::makePdf(layout, print::kPdfResolution, title, draw);
    if (!document.error.isEmpty())
        return {document.error};
    return cli::writeOutput(output, document.bytes);
}

} // namespace

// Reads the file into the shared record, applies the limits and calibrations, then draws one of
// three documents. Trouble with files or output returns kExitFailure, unusable arguments
// kExitUsage.
int runPrintJob(const PrintOptions& options) {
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
    // data refers to the record user() hands out, not to a local copy. ComputeStatistics() takes
    // no argument and works on shared state, so the file's content has to be copied in before it
    // is called.
    UserRecord& data = user();
    copyIntoRecord(read.content, data);
    ComputeStatistics();
    if (data.SampleCount < 1) {
        std::fprintf(stderr, "korvalo-cli print: %s holds no samples\n", qPrintable(options.input));
        return kExitFailure;
    }

    // The analysis limits (drawn on the graph, reported by the analysis) and the MKT's ΔH.
    QString limitError =
        analysis::readLimitArguments(options.highLimits, true, data.AnalysisLimits);
    // Each step runs only while limitError is empty, so the first problem is the one reported.
    // High and low limits go into the same AnalysisLimits, which is why their order can be checked
    // only after both have been read.
    if (limitError.isEmpty())
        limitError = analysis::readLimitArguments(options.lowLimits, false, data.AnalysisLimits);
    if (limitError.isEmpty())
        limitError = analysis::checkLimitOrder(data.AnalysisLimits);
    if (limitError.isEmpty())
        limitError =
            analysis::checkLimitChannels(data.AnalysisLimits, data.ChannelCount, options.input);
    // Runs after the order check, which therefore compares the figures as typed. Conversion to °C
    // is increasing and keeps their order: 50 and 86 °F become 10 and 30 °C.
    if (limitError.isEmpty() && options.fahrenheit) {
        // Limits typed in °F are kept in °C; the pages show the temperatures in °F.
        data.AnalysisLimits = analysis::limitsToCelsius(data.AnalysisLimits, viewOf(data));
        data.Fahrenheit = kTrue;
    }
    // The C locale makes the decimal sign a point whatever the user's language. Writing !(x > 0.0)
    // also refuses NaN, for which every comparison is false, and isfinite() refuses infinity. An
    // error here replaces an earlier message about the limits.
    if (!options.activationEnergy.isEmpty()) {
        bool ok = false;
        data.AnalysisActivationEnergy = QLocale::c().toDouble(options.activationEnergy, &ok);
        if (!ok || !(data.AnalysisActivationEnergy > 0.0) ||
            !std::isfinite(data.AnalysisActivationEnergy))
            limitError = QStringLiteral("--mkt-dh needs a positive number of kJ/mol");
    }
    if (!limitError.isEmpty()) {
        std::fprintf(stderr, "korvalo-cli print: %s\n", qPrintable(limitError));
        return kExitUsage;
    }

    // Calibrated values say so on every page, above the stamp's lines.
    OutputStamp stamp = options.stamp;
    if (!options.calibrations.isEmpty()) {
        const std::optional<std::vector<ChannelCalibration>> calibrations =
            calibrationsFromJson(QJsonDocument::fromJson(options.calibrations.toUtf8()).array());
        if (!calibrations) {
            std::fprintf(stderr, "korvalo-cli print: the calibrations cannot be read\n");
            return kExitUsage;
        }
        // The calibrations go to both places: the record, from which the pages take their values,
        // and the stamp, whose note tells the reader about them.
        data.Calibration = *calibrations;
        stamp.calibration = calibrationNote(data.Calibration);
    }
    // The sheet and the graph show every sample, in °F with --fahrenheit (a display copy: the
    // analysis reads the dataset itself and converts its own figures).
    data.ViewCount = data.SampleCount;
    // Made only after Fahrenheit, Calibration and ViewCount have been set in data, since it is
    // built from them. shown is obtained from display, so display has to live until the drawing is
    // done.
    const analysis::DisplayRecord display(data);
    const UserRecord& shown = display.get();
    const print::ChartWindow chart = print::wholeDatasetChart(shown);
    // The chart range is worked out from the shown values, hence in °F with --fahrenheit, and
    // stored back in data.
    data.ChartMax = chart.chartMax;
    data.ChartMin = chart.chartMin;

    FileWriteResult written;
    // The sheet is tested first, then the analysis; the graph page is what remains when neither is
    // set.
    if (options.sheet) {
        // A landscape request is only remarked on here; the report is still printed and the exit
        // status does not change.
        if (options.landscape)
            std::fprintf(stderr, "korvalo-cli print: the sheet report is always portrait\n");
        print::ReportInput input;
        input.data = &shown;
        input.start = chart.start;
        input.pagination = print::paginateReport(data.ViewCount, data.ChannelCount);
        input.stamp = stamp;
        written =
            writeOutputPdf(options.output, print::fullPageA4(QPageLayout::Portrait), data.DataTitle,
                           [&input](QPainter& painter, QPagedPaintDevice& device) {
                               return print::drawReportDocument(painter, device, input);
                           });
    } else if (options.analysis) {
        if (options.landscape)
            std::fprintf(stderr, "korvalo-cli print: the analysis report is always portrait\n");
        // The choice is stored in data.PrintChannel and must be there before
        // analysisReportInputOf(data) builds the input from the record. This branch passes data,
        // not shown.
        if (!parseChannels(options.channels, data.ChannelCount, data.PrintChannel)) {
            std::fprintf(stderr, "korvalo-cli print: --channels must list channels 1 to %d\n",
                         int(data.ChannelCount));
            return kExitUsage;
        }
        print::AnalysisReportInput input = print::analysisReportInputOf(data);
        input.stamp = stamp;
        written =
            writeOutputPdf(options.output, print::fullPageA4(QPageLayout::Portrait), data.DataTitle,
                           [&input](QPainter& painter, QPagedPaintDevice& device) {
                               return print::drawAnalysisDocument(painter, device, input);
                           });
    } else {
        print::GraphPageInput input;
        input.data = &shown;
        input.chart = chart;
        input.stamp = stamp;
        // Unlike the analysis, the graph takes its channels from its own input, so
        // data.PrintChannel is left alone.
        if (!parseChannels(options.channels, data.ChannelCount, input.printChannel)) {
            std::fprintf(stderr, "korvalo-cli print: --channels must list channels 1 to %d\n",
                         int(data.ChannelCount));
            return kExitUsage;
        }
        const auto orientation = options.landscape ? QPageLayout::Landscape : QPageLayout::Portrait;
        // The drawer captures input by reference, which is enough because the result is returned
        // only once the document has been written.
        written = writeOutputPdf(options.output, print::fullPageA4(orientation), data.DataTitle,
                                 [&input](QPainter& painter, QPagedPaintDevice& device) {
                                     print::drawGraphPage(painter, print::CanvasMetrics::of(device),
                                                          input);
                                     // drawGraphPage() reports nothing back, so this drawer always
                                     // claims success; a failed graph page shows up only through
                                     // written.
                                     return true;
                                 });
    }
    if (!written) {
        // The window's message for a print that did not come out, then what went wrong.
        std::fprintf(stderr, "Default Printer Error\n");
        std::fprintf(stderr, "korvalo-cli print: %s: %s\n",
                     qPrintable(cli::outputName(options.output)), qPrintable(written.error));
        return kExitFailure;
    }
    return kExitOk;
}

} // namespace korvalo::print_cli
