#include "PdfPrinter.h"

#include "support/ui/ScriptedDialogs.h"

#include <QDir>
#include <QPrinter>

namespace korvalo::test {

namespace {
// Qt asks the host's print server for its printers whenever a printer object is made. Point it
// at a server that cannot exist, before anything starts, so no test waits on (or depends on)
// the machine's printing setup.
const bool kNoHostPrintServer = [] {
    qputenv("CUPS_SERVER", "/nonexistent/korvalo-test-print-server.sock");
    return true;
}();
} // namespace

PdfPrinter::PdfPrinter(Fault fault) : m_fault(fault) {}

AppServices printServices(ScriptedDialogs& dialogs, PdfPrinter& printer) {
    AppServices services = dialogs.services();
    services.printer = &printer;
    return services;
}

PrinterChoice::SetupResult PdfPrinter::setup(QWidget*) {
    ++setupCalls;
    if (setupFails)
        return SetupResult::Failed;
    setLandscape(setupChoosesLandscape);
    return SetupResult::Accepted;
}

void PdfPrinter::jobStarting(QPrinter& printer) {
    ++m_jobs;
    switch (m_fault) {
    case Fault::None:
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(jobPath(m_jobs));
        break;
    case Fault::UnwritableFile:
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(
            QDir(m_folder.path()).filePath(QStringLiteral("missing/folder/job.pdf")));
        break;
    case Fault::NoPrinter:
        // What Qt offers where no printer is installed: PDF output without a file. Asking the
        // host's print system for a printer that does not exist would make the test depend on
        // that system (and wait on it).
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString());
        break;
    }
}

QString PdfPrinter::jobPath(int job) const {
    return QDir(m_folder.path()).filePath(QStringLiteral("job-%1.pdf").arg(job));
}

} // namespace korvalo::test
