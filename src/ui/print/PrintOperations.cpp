/*
 * Prepares chart data for the printouts, runs the print jobs and builds their audit details. Each
 * print function passes a drawing callback to runPrintJob() on the shared printer choice, shows a
 * message if the job fails and returns whether it succeeded, leaving the audit entry to its
 * caller. Charts come from a ChartSource, a callable that reads the history window at the time of
 * the call and copes with that window having been closed.
 */
#include "ui/print/PrintOperations.h"

#include "core/analysis/Fahrenheit.h"
#include "core/archive/ArchiveEvents.h"
#include "core/archive/AuditChain.h"
#include "core/history/ChartScale.h"
#include "core/state/User.h"
#include "platform/Dialogs.h"
#include "ui/history/frmdisplay.h"
#include "ui/print/PrinterChoice.h"
#include "ui/shell/AppServices.h"

#include <QPagedPaintDevice>
#include <QPointer>
#include <QPrinter>

namespace korvalo {

namespace {

void reportPrinterError(const AppServices& services, QWidget* parent) {
    services.dialogs->message(parent, QStringLiteral("Default Printer Error"), applicationTitle());
}

// The input with the stamp of the dataset, looked up as the job starts.
template <typename Input> Input stamped(const AppServices& services, const Input& input) {
    // The caller's input stays unchanged. When no outputStamp function is set, the copy keeps the
    // stamp it came with.
    Input copy = input;
    if (services.outputStamp)
        copy.stamp = services.outputStamp();
    return copy;
}

} // namespace

print::ChartWindow currentChartWindow(const frmdisplay* window) {
    const UserRecord& data = user();
    // The temporary display record lives until the end of the return statement, long enough for
    // the chart to be computed from it.
    if (!window) // the scales of the values as shown
        return print::wholeDatasetChart(analysis::DisplayRecord(data).get());
    print::ChartWindow chart = print::chartWindowOf(data, window->start);
    // Keeps a channel count outside the usable range from running past the label slots: -1 becomes
    // 0, and a count above kUsedChannels becomes kUsedChannels.
    const int channels = std::clamp<int>(data.ChannelCount, 0, kUsedChannels);
    for (int slot = 0; slot < channels; ++slot) {
        for (int position = 0; position < history::kScaleLabelsPerChannel; ++position) {
            const int index = history::scaleLabelIndex(slot, position);
            // Replaces the computed label with the window's own text, so the printed scale reads
            // like the one on screen.
            chart.scaleLabels[size_t(index)] = window->scaleLabelText(index);
        }
    }
    return chart;
}

ChartSource chartSourceOf(const frmdisplay* window) {
    // The source can outlive the window. QPointer turns null when the window is destroyed, and
    // hadWindow separates that case from never having had one: a closed window gives the chart
    // from start 0, a missing one gives the whole dataset.
    QPointer<const frmdisplay> guarded(window);
    const bool hadWindow = window != nullptr;
    return [guarded, hadWindow]() {
        if (hadWindow && !guarded)
            return print::chartWindowOf(user(), 0);
        return currentChartWindow(guarded.data());
    };
}

QJsonObject printAuditDetails(const AppServices& services, const QString& form) {
    QPrinter& printer = services.printer->printer();
    const QString file = printer.outputFileName();
    // Output to a file is recorded under the file's name, other output under the printer's name.
    return outputAuditDetails(viewOf(user()), file.isEmpty() ? printer.printerName() : file, form);
}

void auditPrint(const AppServices& services, const QString& form) {
    // Auditing is optional; without an audit function nothing is recorded.
    if (services.audit)
        services.audit(audit::kPrint, printAuditDetails(services, form));
}

print::GraphPageInput graphInputOf(const UserRecord& shown, const print::ChartWindow& chart) {
    print::GraphPageInput input;
    // Stored as a pointer, not a copy: the record must stay alive as long as the input is in use.
    input.data = &shown;
    input.chart = chart;
    input.printChannel = shown.PrintChannel;
    return input;
}

bool PrintReport(const AppServices& services, QWidget* parent,
                 const print::ReportInput& unstamped) {
    const print::ReportInput input = stamped(services, unstamped);
    PrinterChoice& choice = *services.printer;
    // The printer choice is shared, so portrait is set for each report in case landscape was left
    // on. It is not set back afterwards.
    choice.setLandscape(false);
    // The callback refers to the local input, so the drawing has to be finished before this
    // function returns.
    const bool printed = runPrintJob(choice, QStringLiteral("Report"),
                                     [&input](QPainter& painter, QPagedPaintDevice& device) {
                                         return print::drawReportDocument(painter, device, input);
                                     });
    if (!printed)
        reportPrinterError(services, parent);
    return printed;
}

bool PrintAnalysisReport(const AppServices& services, QWidget* parent,
                         const print::AnalysisReportInput& unstamped) {
    const print::AnalysisReportInput input = stamped(services, unstamped);
    PrinterChoice& choice = *services.printer;
    choice.setLandscape(false);
    const bool printed = runPrintJob(choice, QStringLiteral("Analysis"),
                                     [&input](QPainter& painter, QPagedPaintDevice& device) {
                                         return print::drawAnalysisDocument(painter, device, input);
                                     });
    if (!printed)
        reportPrinterError(services, parent);
    return printed;
}

// Unlike the other print functions this one adds no stamp: the input is drawn as given, so that
// all copies of one report match. The XMP packet travels with the job.
bool PrintReleaseReport(const AppServices& services, QWidget* parent,
                        const print::ReleaseReportInput& input, const QByteArray& xmp) {
    PrinterChoice& choice = *services.printer;
    choice.setLandscape(false);
    const bool printed = runPrintJob(
        choice, QStringLiteral("Release Report"),
        [&input](QPainter& painter, QPagedPaintDevice& device) {
            return print::drawReleaseDocument(painter, device, input);
        },
        xmp);
    if (!printed)
        reportPrinterError(services, parent);
    return printed;
}

void auditReleaseReport(const AppServices& services, const report::ReportMetadata& metadata,
                        int copies) {
    if (!services.audit)
        return;
    QJsonObject details;
    // Without a data source in the metadata the report is logged as an ordinary print of the form
    // "release". Otherwise it gets a report entry built from the metadata. Both carry the number
    // of copies.
    if (metadata.dataSource.isEmpty()) {
        details = printAuditDetails(services, QStringLiteral("release"));
        details.insert(QStringLiteral("copies"), copies);
        services.audit(audit::kPrint, details);
        return;
    }
    QPrinter& printer = services.printer->printer();
    const QString file = printer.outputFileName();
    details = report::reportAuditDetails(metadata, file.isEmpty() ? printer.printerName() : file);
    details.insert(QStringLiteral("copies"), copies);
    services.audit(audit::kReport, details);
}

// Sets no orientation, so the graph follows the one currently held by the printer choice.
bool PrintGraphPage(const AppServices& services, QWidget* parent,
                    const print::GraphPageInput& unstamped) {
    const print::GraphPageInput input = stamped(services, unstamped);
    const bool printed =
        runPrintJob(*services.printer, QStringLiteral("Graph"),
                    [&input](QPainter& painter, QPagedPaintDevice& device) {
                        print::drawGraphPage(painter, print::CanvasMetrics::of(device), input);
                        // drawGraphPage() gives no result to pass on, so a failure can come only
                        // from runPrintJob() itself.
                        return true;
                    });
    if (!printed)
        reportPrinterError(services, parent);
    return printed;
}

} // namespace korvalo
