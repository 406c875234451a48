#pragma once

#include "ui/print/PrinterChoice.h"
#include "ui/shell/AppServices.h"

#include <QString>
#include <QTemporaryDir>

#include <vector>

namespace korvalo::test {

class ScriptedDialogs;

// Fills the dataset with `channels` channels of `samples` samples one minute apart from
// 2007-03-05 14:00:00, with statistics, ViewCount = samples and automatic chart scales.
void loadPrintDataset(int channels, int samples);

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

// One word of a PDF as pdftotext -bbox reports it, in millimetres from the page's top left.
struct PdfWord {
    int page = 0; // 1-based
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
    QString text;
};

struct PdfText {
    int pages = 0;
    double pageWidthMm = 0, pageHeightMm = 0;
    std::vector<PdfWord> words;

    // Words on a page equal to text, in reading order.
    std::vector<PdfWord> find(int page, const QString& text) const;
    // The words of a page whose top lies within 0.5 mm of yMm, left to right.
    std::vector<PdfWord> row(int page, double yMm) const;
};

PdfText readPdfText(const QString& path);

// The desktop's services with a test's dialogs and printer.
AppServices printServices(ScriptedDialogs& dialogs, PdfPrinter& printer);

// Where the top-left corner of a drawn text lands in the PDF's word box: the box starts at the
// font's ascent above the baseline, which is where the text's top was placed.
inline constexpr double kPositionToleranceMm = 0.5;

} // namespace korvalo::test
