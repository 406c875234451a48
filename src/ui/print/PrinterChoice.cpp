/*
 * Keeps the printer that jobs go to and runs each job on it. A job enters through runPrintJob,
 * which lets the choice prepare the printer, then sends PDF output to print::writePdf and other
 * output to runPrinterJob, both with the same page drawer. Orientation and paper size are set on
 * the choice's own QPrinter, so they carry over from one job to the next.
 */
#include "ui/print/PrinterChoice.h"

#include "core/print/PrintLogging.h"
#include "render/print/PdfOutput.h"

#include <QElapsedTimer>
#include <QPageLayout>
#include <QPainter>
#include <QPrintDialog>

namespace korvalo {

namespace {

bool runPrinterJob(QPrinter& printer, const QString& title, const print::PageDrawer& draw) {
    if (!printer.isValid())
        return false;
    printer.setDocName(title);
    printer.setCopyCount(1); // every copy is a job of its own
    printer.setFullPage(false);
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    // A refused page aborts the job before the painter ends, so that end() does not close it as a
    // finished document.
    if (!draw(painter, printer)) {
        printer.abort();
        painter.end();
        return false;
    }
    // The operands run from left to right: end() finishes the job first, and only then does the
    // printer's state tell whether it failed or was aborted.
    return painter.end() && printer.printerState() != QPrinter::Error &&
           printer.printerState() != QPrinter::Aborted;
}

} // namespace

PrinterChoice::PrinterChoice() : m_printer(std::make_unique<QPrinter>(QPrinter::HighResolution)) {}

PrinterChoice::~PrinterChoice() = default;

PrinterChoice::SetupResult PrinterChoice::setup(QWidget* parent) {
    QPrintDialog dialog(m_printer.get(), parent);
    dialog.setWindowTitle(QStringLiteral("Printer Set"));
    dialog.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintShowPageSize);
    return dialog.exec() == QDialog::Accepted ? SetupResult::Accepted : SetupResult::Cancelled;
}

bool PrinterChoice::landscape() const {
    return m_printer->pageLayout().orientation() == QPageLayout::Landscape;
}

void PrinterChoice::setLandscape(bool landscape) {
    m_printer->setPageOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
}

void PrinterChoice::setPaperA4() {
    m_printer->setPageSize(QPageSize(QPageSize::A4));
}

PrinterChoice& desktopPrinterChoice() {
    // Kept until the process ends and never destroyed: a printer torn down after the
    // application object has gone can take the print plugin with it.
    static PrinterChoice* const desktop = new PrinterChoice;
    return *desktop;
}

bool runPrintJob(PrinterChoice& choice, const QString& title, const print::PageDrawer& draw,
                 const QByteArray& xmp) {
    QPrinter& printer = choice.printer();
    // Runs before the format and the file name are read, since an override may change either and
    // so decide which branch the job takes.
    choice.jobStarting(printer);
    if (printer.outputFormat() == QPrinter::PdfFormat)
        return print::writePdf(printer.outputFileName(), printer.pageLayout(), printer.resolution(),
                               title, draw, xmp)
            .ok();
    QElapsedTimer timer;
    timer.start();
    const bool printed = runPrinterJob(printer, title, draw);
    qCDebug(printLog, "print \"%s\" on %s: %s, %lld ms", qUtf8Printable(title),
            qUtf8Printable(printer.printerName()), printed ? "done" : "failed",
            static_cast<long long>(timer.elapsed()));
    return printed;
}

} // namespace korvalo
