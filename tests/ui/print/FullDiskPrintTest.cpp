// A disk that fills while a PDF is written, from korvalo-cli print and from a preview's print
// button: "Default Printer Error", and the previous file stays byte for byte.
#include "PdfPrinter.h"
#include "core/files/DataFile.h"
#include "core/print/ChartWindow.h"
#include "core/state/UserTypes.h"
#include "support/core/CliRun.h"
#include "support/core/FileSizeLimit.h"
#include "support/core/PrintDataset.h"
#include "support/ui/ScriptedDialogs.h"
#include "ui/print/frmDataView.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <set>

using namespace korvalo;
using korvalo::testing::CliRun;

namespace {

// Both tests make one unlimited print to learn the document's size, then print again under file
// size limits below it. fullDiskSizes picks those limits, writeOld puts a known file where the
// next print will land, and contents reads it back for the comparison. The shared user record is
// reset and loaded before the first print; the command line test also saves it to a data file,
// because korvalo-cli takes its input by path.
const QByteArray kOldContents = "%PDF-1.4 the previous document, which must survive\n";
constexpr qint64 kQtBuffer = 16384;

QByteArray contents(const QString& file) {
    QFile f(file);
    // A file that can't be opened reads as empty, which differs from kOldContents, so a deleted
    // target fails the comparison.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Standard error without the warnings Qt's GUI start-up may give about the session.
QString withoutSessionWarnings(const QString& err) {
    QStringList lines = err.split(QLatin1Char('\n'));
    // Splitting and joining on the same character keeps the final newline: "QStandardPaths:
    // x\nDefault Printer Error\n" becomes "Default Printer Error\n", which can be compared
    // exactly.
    lines.removeIf(
        [](const QString& line) { return line.startsWith(QLatin1String("QStandardPaths:")); });
    return lines.join(QLatin1Char('\n'));
}

void writeOld(const QString& file) {
    QFile old(file);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write(kOldContents);
}

std::set<qint64> fullDiskSizes(qint64 wholeFile) {
    // The limits stop the write at once, early on, at the last 16384-byte boundary before the end,
    // and one byte short. A document of 40000 bytes gives 0, 4096, 8192, 32768 and 39999.
    std::set<qint64> sizes{0, 4096, 8192, (wholeFile - 1) / kQtBuffer * kQtBuffer, wholeFile - 1};
    // A size the document would fit in can't make the print fail, so it is dropped. 5000 bytes
    // leave 0, 4096 and 4999: 8192 goes, and the boundary rounds down to 0, which the set merges.
    std::erase_if(sizes, [wholeFile](qint64 size) { return size >= wholeFile || size < 0; });
    return sizes;
}

struct PrintForm {
    const char* name;
    QStringList options;
};

class FullDiskPrintCliTest : public ::testing::TestWithParam<PrintForm> {
protected:
    void SetUp() override {
        if (!korvalo::testing::cliBuilt())
            GTEST_SKIP() << "korvalo-cli is not built";
        resetUser();
        test::loadPrintDataset(2, 300);
        ASSERT_TRUE(writeDataFile(m_input, viewOf(user())).ok());
    }

    CliRun print(const QString& output, std::optional<rlim_t> limit = std::nullopt) const {
        return korvalo::testing::runCli(QStringList{QStringLiteral("print"), m_input} +
                                            GetParam().options +
                                            QStringList{QStringLiteral("-o"), output},
                                        60000, limit);
    }
    QString path(const QString& name) const { return QDir(m_dir.path()).filePath(name); }

    QTemporaryDir m_dir;
    // Built with path(), which reads m_dir, so m_dir has to stay declared above it.
    const QString m_input = path(QStringLiteral("in.vrd"));
};

TEST_P(FullDiskPrintCliTest, EveryFreeSizeReportsDefaultPrinterErrorAndKeepsThePreviousFile) {
    const CliRun whole = print(path(QStringLiteral("reference.pdf")));
    ASSERT_EQ(whole.exitCode, 0) << whole.err.toStdString();
    const qint64 size = QFileInfo(path(QStringLiteral("reference.pdf"))).size();
    // Above 16384 bytes the boundary size is at least 16384, so one of the limits lets a full
    // buffer through before the write fails.
    ASSERT_GT(size, kQtBuffer);

    const QString target = path(QStringLiteral("out.pdf"));
    for (const qint64 free : fullDiskSizes(size)) {
        SCOPED_TRACE("free bytes: " + std::to_string(free));
        writeOld(target);
        const CliRun run = print(target, static_cast<rlim_t>(free));
        EXPECT_EQ(run.exitCode, 1);
        // The limit is on file size, so the system's reason is "File too large" and not a message
        // about a full disk.
        EXPECT_EQ(withoutSessionWarnings(run.err).toStdString(),
                  "Default Printer Error\nkorvalo-cli print: " + target.toStdString() +
                      ": File too large\n");
        EXPECT_EQ(contents(target), kOldContents);
        // The three are in.vrd, reference.pdf and out.pdf. Hidden files count too, so a temporary
        // file left by the failed print shows up here.
        EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 3);
    }

    // Room for the whole document (its date may differ by a byte or two from the reference).
    const CliRun fits = print(target, static_cast<rlim_t>(size + 64));
    EXPECT_EQ(fits.exitCode, 0) << fits.err.toStdString();
    EXPECT_TRUE(contents(target).trimmed().endsWith("%%EOF"));
}

INSTANTIATE_TEST_SUITE_P(Pages, FullDiskPrintCliTest,
                         ::testing::Values(PrintForm{"sheet", {QStringLiteral("--sheet")}},
                                           PrintForm{"graph", {QStringLiteral("--graph")}},
                                           PrintForm{"landscape_graph",
                                                     {QStringLiteral("--graph"),
                                                      QStringLiteral("--landscape")}}),
                         [](const auto& instance) { return std::string(instance.param.name); });

TEST(FullDiskPrintWindowTest, PreviewPrintToAFullDiskKeepsThePreviousPdf) {
    resetUser();
    test::ScriptedDialogs dialogs;
    test::PdfPrinter printer;
    const AppServices services = test::printServices(dialogs, printer);
    test::loadPrintDataset(2, 120);
    frmDataView view(services, [] { return print::chartWindowOf(user(), 0); });
    view.show();
    view.cmdPrint_Click();
    ASSERT_TRUE(dialogs.messages().isEmpty());
    // Job 1 ran without a limit, so its file gives the full size.
    const qint64 size = QFileInfo(printer.jobPath(1)).size();
    ASSERT_GT(size, 4096);
    for (const qint64 free : fullDiskSizes(size)) {
        SCOPED_TRACE("free bytes: " + std::to_string(free));
        // Every job goes to a file of its own.
        const QString job = printer.jobPath(printer.jobsStarted() + 1);
        writeOld(job);
        {
            // The block ends the limit's lifetime right after the click, before the checks and the
            // next writeOld.
            const korvalo::testing::FileSizeLimit limit(static_cast<rlim_t>(free));
            view.cmdPrint_Click();
        }
        EXPECT_EQ(dialogs.messages().last(), QStringLiteral("Default Printer Error"));
        EXPECT_EQ(contents(job), kOldContents);
        // One file per job: the good PDF of job 1 and the old file of each failed job. A leftover
        // partial file would make the count too high.
        EXPECT_EQ(QDir(printer.folder()).entryList(QDir::Files | QDir::Hidden).size(),
                  printer.jobsStarted());
    }
}

} // namespace
