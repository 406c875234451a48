// Printing to a PDF file that is a FIFO, a device node or a directory: "Default Printer Error"
// before a page is drawn, and the target stays as it was.
#include "PdfPrinter.h"
#include "core/print/ChartWindow.h"
#include "core/state/UserTypes.h"
#include "support/core/PrintDataset.h"
#include "support/core/SpecialFiles.h"
#include "support/ui/ScriptedDialogs.h"
#include "ui/print/frmDataView.h"

#include <QDir>

#include <gtest/gtest.h>

using namespace korvalo;
using korvalo::testing::SpecialFile;

namespace {

// Puts a special file where the printer's first job will write, prints from the preview and
// expects one error message and an unchanged target. The path has to be taken and occupied before
// the print starts.
class SpecialTargetPrintTest : public ::testing::TestWithParam<SpecialFile> {};

TEST_P(SpecialTargetPrintTest, ShowsDefaultPrinterErrorAndLeavesTheTargetAsItWas) {
    resetUser();
    test::ScriptedDialogs dialogs;
    test::PdfPrinter printer;
    const QString job = printer.jobPath(1);
    // Returns a reason when the special file cannot be made here, and the test is then skipped
    // instead of failing.
    if (const auto skip = korvalo::testing::makeSpecialFile(GetParam(), job))
        GTEST_SKIP() << *skip;
    const AppServices services = test::printServices(dialogs, printer);
    test::loadPrintDataset(2, 120);
    frmDataView view(services, [] { return print::chartWindowOf(user(), 0); });
    view.show();
    view.cmdPrint_Click();

    // The job counts as started even though it fails, so the error comes from opening the target.
    EXPECT_EQ(printer.jobsStarted(), 1);
    EXPECT_EQ(dialogs.messages(), QStringList{QStringLiteral("Default Printer Error")});
    EXPECT_TRUE(korvalo::testing::isSpecialFile(GetParam(), job));
    // Qt lists FIFOs and device nodes only with the System flag. The folder must hold the target
    // alone, with no partial or temporary file beside it.
    EXPECT_EQ(QDir(printer.folder())
                  .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
              QStringList{QFileInfo(job).fileName()});
}

INSTANTIATE_TEST_SUITE_P(Targets, SpecialTargetPrintTest,
                         ::testing::Values(SpecialFile::Fifo, SpecialFile::CharacterDevice,
                                           SpecialFile::Directory),
                         [](const auto& instance) {
                             return std::string(korvalo::testing::specialFileName(instance.param));
                         });

} // namespace
