// Printing to a PDF file that is a FIFO, a device node or a directory: "Default Printer Error"
// before a page is drawn, and the target stays as it was.
#include "PdfPrinter.h"
#include "core/print/ChartWindow.h"
#include "core/state/UserTypes.h"
#include "support/core/NonRegularFiles.h"
#include "support/core/PrintDataset.h"
#include "support/ui/ScriptedDialogs.h"
#include "ui/print/frmDataView.h"

#include <QDir>

#include <gtest/gtest.h>

using namespace korvalo;
using korvalo::testing::NonRegularFile;

namespace {

// The parameter is the kind of file that stands where the job's PDF would go.
class NonRegularTargetPrintTest : public ::testing::TestWithParam<NonRegularFile> {};

TEST_P(NonRegularTargetPrintTest, ShowsDefaultPrinterErrorAndLeavesTheTargetAsItWas) {
    resetUser();
    test::ScriptedDialogs dialogs;
    test::PdfPrinter printer;
    // jobPath only builds a name, so the path is known before a job exists. PdfPrinter numbers its
    // jobs from 1, which makes this the path the first print will be given.
    const QString job = printer.jobPath(1);
    if (const auto skip = korvalo::testing::makeNonRegularFile(GetParam(), job))
        GTEST_SKIP() << *skip;
    const AppServices services = test::printServices(dialogs, printer);
    test::loadPrintDataset(2, 120);
    frmDataView view(services, [] { return print::chartWindowOf(user(), 0); });
    view.show();
    view.cmdPrint_Click();

    // The count goes up when the job is handed its output file, so 1 shows that the error came
    // after that point and that the print was not tried again.
    EXPECT_EQ(printer.jobsStarted(), 1);
    EXPECT_EQ(dialogs.messages(), QStringList{QStringLiteral("Default Printer Error")});
    EXPECT_TRUE(korvalo::testing::isNonRegularFile(GetParam(), job));
    // System is needed to list a FIFO or a device node, and Hidden would show a leftover dot file.
    // The target must be the folder's only entry.
    EXPECT_EQ(QDir(printer.folder())
                  .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
              QStringList{QFileInfo(job).fileName()});
}

INSTANTIATE_TEST_SUITE_P(Targets, NonRegularTargetPrintTest,
                         ::testing::Values(NonRegularFile::Fifo, NonRegularFile::CharacterDevice,
                                           NonRegularFile::Directory),
                         [](const auto& instance) {
                             return std::string(
                                 korvalo::testing::nonRegularFileName(instance.param));
                         });

} // namespace
