/*
 * Runs the two print commands, preview and direct printing, which both begin with the settings
 * dialog and stop if it was not confirmed. The dialog leaves its answers in the shared user
 * record; chosenPrintForm() reads the form from there, and the history window supplies the chart.
 * The preview command opens one modal window for the form. The print command repeats the job for
 * each copy and then writes a single audit entry covering the copies that succeeded.
 */
#include "ui/print/PrintCommands.h"

#include "core/analysis/Fahrenheit.h"
#include "core/archive/AuditChain.h"
#include "core/files/DataFile.h"
#include "core/print/PrintForm.h"
#include "core/report/ReportMetadata.h"
#include "core/state/User.h"
#include "ui/archive/ArchiveService.h"
#include "ui/print/Frmprint.h"
#include "ui/print/PrintOperations.h"
#include "ui/print/PrinterChoice.h"
#include "ui/print/ReleaseReportSource.h"
#include "ui/print/frmDataView.h"
#include "ui/print/frmGraphView.h"
#include "ui/shell/frmmdi.h"

#include <QGuiApplication>

namespace korvalo {

namespace {

// Runs the print dialog; true when it was confirmed with a copy count.
bool askPrintSettings(frmmdi& main) {
    // The dialog zeroes PrintCopies when built and again on Cancel, and sets it on Ok, so the
    // count alone tells the outcome and exec()'s result is not needed.
    Frmprint dialog(main.services(), &main);
    dialog.exec();
    return user().PrintCopies != 0;
}

// The hourglass while the copies are printed, whatever way the command ends.
class BusyCursor {
public:
    // Qt stacks override cursors, so each set needs exactly one restore; the destructor provides
    // it on the early returns too.
    BusyCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QGuiApplication::restoreOverrideCursor(); }
};

} // namespace

void printViewCommand(frmmdi& main) {
    if (!askPrintSettings(main))
        return;
    // The window may be null; chartSourceOf() accepts that and then charts the whole dataset.
    const frmdisplay* window = main.loadHistoryWindow();
    const ChartSource chart = chartSourceOf(window);
    switch (print::chosenPrintForm(user())) {
    case print::PrintForm::Release: {
        frmDataView preview(main.services(), chart, &main, frmDataView::Report::Release);
        // The choice is handed over before exec(), which returns only once the preview is closed.
        preview.setReleaseChoice(windowReleaseChoice(window));
        preview.exec();
        break;
    }
    case print::PrintForm::Analysis: {
        frmDataView preview(main.services(), chart, &main, frmDataView::Report::Analysis);
        preview.exec();
        break;
    }
    case print::PrintForm::Graph: {
        frmGraphView preview(main.services(), chart, &main);
        preview.exec();
        break;
    }
    // The sheet uses the same window class as the two reports, with its default report kind.
    case print::PrintForm::Sheet: {
        frmDataView preview(main.services(), chart, &main);
        preview.exec();
        break;
    }
    }
}

void printDataCommand(frmmdi& main) {
    if (!askPrintSettings(main))
        return;
    const frmdisplay* window = main.loadHistoryWindow();
    const ChartSource chart = chartSourceOf(window);
    // Created after the settings dialog has closed, so the hourglass does not cover the time spent
    // choosing.
    const BusyCursor busy;
    const UserRecord& data = user();
    const print::PrintForm form = print::chosenPrintForm(data);
    if (form == print::PrintForm::Release) {
        // One report for every copy: the same values in each footer.
        const std::unique_ptr<report::ReleaseReport> made =
            windowReleaseReport(main.services(), windowReleaseChoice(window));
        const print::ReleaseReportInput input = print::releaseReportInputOf(*made);
        const QByteArray xmp = report::reportXmpPacket(made->content.metadata);
        // A failed copy does not end the loop. If the second of three fails, the third is still
        // tried and the audit entry says 2; if none succeeds, there is no entry.
        int copies = 0;
        for (int copy = 0; copy < data.PrintCopies; ++copy)
            copies += PrintReleaseReport(main.services(), &main, input, xmp) ? 1 : 0;
        if (copies > 0)
            auditReleaseReport(main.services(), made->content.metadata, copies);
        return;
    }
    // The sheet and the graph show the dataset as the window does; the analysis converts its
    // own figures.
    const analysis::DisplayRecord shown(data);
    int printed = 0;
    for (int copy = 0; copy < data.PrintCopies; ++copy) {
        bool done = false;
        if (form == print::PrintForm::Analysis) {
            // Takes the record itself and not the display copy, since converting the figures twice
            // would falsify them.
            done = PrintAnalysisReport(main.services(), &main, print::analysisReportInputOf(data));
        } else if (form == print::PrintForm::Graph) {
            // The chart is asked for again for each copy, so it follows the window's state at that
            // moment.
            print::GraphPageInput input = graphInputOf(shown.get(), chart());
            done = PrintGraphPage(main.services(), &main, input);
        } else {
            print::ReportInput input;
            // The input holds a pointer into the display copy, which therefore has to outlive the
            // loop.
            input.data = &shown.get();
            input.start = chart().start;
            input.pagination = print::paginateReport(data.ViewCount, data.ChannelCount);
            done = PrintReport(main.services(), &main, input);
        }
        printed += done ? 1 : 0;
    }
    // One entry for the command, with the copies that came out.
    if (printed == 0)
        return;
    QJsonObject details = printAuditDetails(main.services(), print::printFormName(form));
    details.insert(QStringLiteral("copies"), printed);
    main.archive().audit(audit::kPrint, details);
}

} // namespace korvalo
