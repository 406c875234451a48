#pragma once

#include "render/print/PdfOutput.h"

#include <QPrinter>

#include <functional>
#include <memory>

class QPagedPaintDevice;
class QPainter;
class QWidget;

namespace korvalo {

// The printer every print job goes to, with its orientation and paper size. The operator picks
// it in "Printer Set"; the choice lasts until the application ends. Tests install their own
// (a PDF file per job, a printer that refuses) in the windows' AppServices.
class PrinterChoice {
public:
    enum class SetupResult { Accepted, Cancelled, Failed };

    PrinterChoice();
    virtual ~PrinterChoice();

    QPrinter& printer() { return *m_printer; }

    // The modal printer setup: Qt's print dialog, where a printer (or a PDF file) and the
    // orientation are chosen.
    virtual SetupResult setup(QWidget* parent);

    // Called before each job; a test names each job's file here.
    virtual void jobStarting(QPrinter&) {}

    // Orientation and paper size as the printouts set and read them.
    bool landscape() const;
    void setLandscape(bool landscape);
    void setPaperA4();

private:
    std::unique_ptr<QPrinter> m_printer;
};

// The desktop's printer choice, the default of AppServices.
PrinterChoice& desktopPrinterChoice();

// One print job on the chosen printer: begins the document, lets draw() fill its pages and
// ends it. A PDF destination is written through a temporary file that replaces the target only
// when complete. False when there is no usable printer, it refuses the job, the file cannot be
// written, or draw() reports a refused page; the job is then cancelled.
// xmp: the document's XMP metadata, carried when the job goes to a PDF file (a printer's job
// has no place for it).
bool runPrintJob(PrinterChoice& choice, const QString& title, const print::PageDrawer& draw,
                 const QByteArray& xmp = {});

} // namespace korvalo
