/*
 * Gives print tests a known dataset, a printer that writes PDF files, and a reader that turns
 * those files back into words with positions. A test loads the shared user record, passes
 * printServices() to a window, prints, and then checks the file at jobPath() through
 * readPdfText(). Positions are converted from points to millimetres on reading, so layout can be
 * checked in page units.
 */
#include "PrintTestSupport.h"

#include "ScriptedDialogs.h"

#include "core/state/Statistics.h"
#include "core/state/User.h"

#include <QDateTime>
#include <QDir>
#include <QProcess>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <cmath>

namespace korvalo::test {

namespace {
constexpr double kMmPerPoint = 25.4 / 72.0;

// Qt asks the host's print server for its printers whenever a printer object is made. Point it
// at a server that cannot exist, before anything starts, so no test waits on (or depends on)
// the machine's printing setup.
const bool kNoHostPrintServer = [] {
    qputenv("CUPS_SERVER", "/nonexistent/korvalo-test-print-server.sock");
    return true;
}();
// Four entries here and in kUnits, so loadPrintDataset() takes at most four channels.
const char* const kNames[] = {"Temp", "Humidity", "Dew", "Probe"};
const char* const kUnits[] = {"C", "%RH", "C", "C"};
} // namespace

void loadPrintDataset(int channels, int samples) {
    UserRecord& data = user();
    data.DataTitle = QStringLiteral("Cold store");
    data.RecorderName = QStringLiteral("TH-4");
    data.ChannelCount = static_cast<int16_t>(channels);
    for (int c = 0; c < channels; ++c) {
        data.ChannelInfo[size_t(c)].Number = QString::number(c + 1);
        data.ChannelInfo[size_t(c)].Name = QString::fromLatin1(kNames[c]);
        data.ChannelInfo[size_t(c)].Unit = QString::fromLatin1(kUnits[c]);
    }
    const QDateTime first(QDate(2007, 3, 5), QTime(14, 0, 0));
    for (int j = 0; j < samples; ++j) {
        // Sample 61 is stamped 2007-03-05 15:01:00. Its channels lie 10 apart with a sine of
        // amplitude 5, so channel 1 stays between 25 and 35.
        data.SampleTime[size_t(j)] =
            first.addSecs(60 * j).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        for (int c = 0; c < channels; ++c)
            data.SampleValue[size_t(j)][size_t(c)] =
                static_cast<float>(20.0 + 10.0 * c + 5.0 * std::sin(j * 0.05 + c));
    }
    data.SampleCount = samples;
    data.ViewCount = samples;
    // The chart limits below are read from ChannelStats, so the statistics must be computed first.
    ComputeStatistics();
    for (int c = 0; c < channels; ++c) {
        // The margin of 5 on both sides keeps the scale open even for a single sample: a lone 20
        // gives 15 to 25.
        data.ChartMax[size_t(c)] = static_cast<float>(data.ChannelStats[StatMax][size_t(c)] + 5);
        data.ChartMin[size_t(c)] = static_cast<float>(data.ChannelStats[StatMin][size_t(c)] - 5);
    }
}

PdfPrinter::PdfPrinter(Fault fault) : m_fault(fault) {}

AppServices printServices(ScriptedDialogs& dialogs, PdfPrinter& printer) {
    AppServices services = dialogs.services();
    // Only the address of the printer is stored, so it must outlive the services and the windows
    // using them.
    services.printer = &printer;
    return services;
}

PrinterChoice::SetupResult PdfPrinter::setup(QWidget*) {
    // Counted before the failure check, so failed setups count too. A failed one leaves the
    // orientation as it was.
    ++setupCalls;
    if (setupFails)
        return SetupResult::Failed;
    setLandscape(setupChoosesLandscape);
    return SetupResult::Accepted;
}

void PdfPrinter::jobStarting(QPrinter& printer) {
    // Raised before jobPath() uses it, which makes the first file job-1.pdf. Jobs that are set to
    // fail are counted as well.
    ++m_jobs;
    switch (m_fault) {
    case Fault::None:
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(jobPath(m_jobs));
        break;
    case Fault::UnwritableFile:
        printer.setOutputFormat(QPrinter::PdfFormat);
        // These parent folders are not created here, so the output file cannot be opened.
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

// Compares whole words, and pdftotext splits text at spaces: "Cold store" has to be looked up as
// "Cold" and "store".
std::vector<PdfWord> PdfText::find(int page, const QString& text) const {
    std::vector<PdfWord> found;
    for (const PdfWord& word : words)
        if (word.page == page && word.text == text)
            found.push_back(word);
    return found;
}

std::vector<PdfWord> PdfText::row(int page, double yMm) const {
    std::vector<PdfWord> found;
    for (const PdfWord& word : words)
        if (word.page == page && std::fabs(word.yMin - yMm) <= kPositionToleranceMm)
            found.push_back(word);
    // The words arrive in the order pdftotext reports them, which need not run left to right along
    // a row.
    std::sort(found.begin(), found.end(),
              [](const PdfWord& a, const PdfWord& b) { return a.xMin < b.xMin; });
    return found;
}

PdfText readPdfText(const QString& path) {
    PdfText result;
    QProcess process;
    process.start(QStringLiteral("pdftotext"),
                  {QStringLiteral("-bbox"), path, QStringLiteral("-")});
    // Also taken when pdftotext is not installed or does not finish in 30 seconds. The failure is
    // recorded without ending the test, and the caller gets a result with no pages.
    if (!process.waitForFinished(30000) || process.exitCode() != 0) {
        ADD_FAILURE() << "pdftotext failed on " << path.toStdString() << ": "
                      << process.readAllStandardError().toStdString();
        return result;
    }
    QXmlStreamReader xml(process.readAllStandardOutput());
    // Malformed XML ends the loop too, leaving the words read up to that point.
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const auto attr = [&xml](const char* name) {
            return xml.attributes().value(QLatin1String(name)).toDouble() * kMmPerPoint;
        };
        if (xml.name() == QLatin1String("page")) {
            ++result.pages;
            // Overwritten by each page, so the size left at the end is that of the last page.
            result.pageWidthMm = attr("width");
            result.pageHeightMm = attr("height");
        } else if (xml.name() == QLatin1String("word")) {
            PdfWord word;
            // Words are nested in their page element, so the pages counted so far give the 1-based
            // page number.
            word.page = result.pages;
            word.xMin = attr("xMin");
            word.yMin = attr("yMin");
            word.xMax = attr("xMax");
            word.yMax = attr("yMax");
            // Has to come after the attributes: readElementText() moves the reader on to the end
            // tag, where they are no longer available.
            word.text = xml.readElementText();
            result.words.push_back(word);
        }
    }
    return result;
}

} // namespace korvalo::test
