#pragma once

#include "ui/print/PrinterChoice.h"
#include "ui/shell/AppServices.h"

#include <QString>
#include <QTemporaryDir>

namespace korvalo::test {

class ScriptedDialogs;

// Printer that writes every job to a PDF file of its own (job-1.pdf, job-2.pdf, ...) in a
// temporary folder, or fails the way a broken printer does. printServices() hands it to the
// windows.
class PdfPrinter : public PrinterChoice {
public:
    enum class Fault { None, NoPrinter, UnwritableFile };

    explicit PdfPrinter(Fault fault = Fault::None);

    SetupResult setup(QWidget*) override;
    void jobStarting(QPrinter& printer) override;

    int jobsStarted() const { return m_jobs; }
    QString jobPath(int job) const; // 1-based
    QString folder() const { return m_folder.path(); }

    // What "Printer Set" does here: switch to this orientation.
    bool setupChoosesLandscape = false;
    bool setupFails = false;
    int setupCalls = 0;

private:
    QTemporaryDir m_folder;
    Fault m_fault;
    int m_jobs = 0;
};

// The desktop's services with a test's dialogs and printer.
AppServices printServices(ScriptedDialogs& dialogs, PdfPrinter& printer);

} // namespace korvalo::test
