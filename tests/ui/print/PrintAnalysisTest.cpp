// "Print Analysis": the third option of "Print Set", its preview in the report window and its
// print job.
#include "PdfPrinter.h"
#include "core/state/User.h"
#include "support/core/PdfText.h"
#include "support/core/PrintDataset.h"
#include "support/ui/ScriptedDialogs.h"
#include "ui/print/Frmprint.h"
#include "ui/print/frmDataView.h"

#include <QDir>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

using namespace korvalo;

namespace {

// Follows the analysis printout from the choice to the paper. The dialog stores the choice in the
// shared user() record; the report window, opened with Report::Analysis, sends its job to a
// printer that writes a PDF, which is read back as text. SetUp resets user() and reloads the
// dataset, so flags stored by one test do not reach the next. m_services is built from m_dialogs
// and m_printer, which therefore stay declared before it.
class PrintAnalysisTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetUser();
        test::loadPrintDataset(2, 30);
        // Needs the statistics of the loaded dataset, so it has to follow loadPrintDataset. An
        // average lies between the smallest and largest value, which puts the limit inside the
        // range of the data.
        user().AnalysisLimits[0].high = user().ChannelStats[StatAverage][0];
    }

    test::ScriptedDialogs m_dialogs;
    test::PdfPrinter m_printer;
    AppServices m_services = test::printServices(m_dialogs, m_printer);
};

TEST_F(PrintAnalysisTest, ThirdOptionSetsPrintAnalysis) {
    Frmprint dialog(m_services);
    dialog.show();
    QRadioButton* option = dialog.findChild<QRadioButton*>(QStringLiteral("Option1(2)"));
    ASSERT_EQ(option, dialog.option(2));
    EXPECT_EQ(option->text(), QStringLiteral("Print Analysis"));
    EXPECT_FALSE(option->isChecked());
    option->click();
    EXPECT_FALSE(dialog.option(0)->isChecked());
    dialog.Cmd1_Click();
    EXPECT_EQ(user().PrintAnalysis, kTrue);
    EXPECT_EQ(user().PrintGraph, kFalse);
    EXPECT_EQ(user().PrintCopies, 1);

    // The sheet again: PrintAnalysis is cleared.
    Frmprint again(m_services);
    // Nothing is clicked in the second dialog, so OK stores its opening state, and the kTrue left
    // by the first dialog has to be overwritten.
    again.Cmd1_Click();
    EXPECT_EQ(user().PrintAnalysis, kFalse);
}

TEST_F(PrintAnalysisTest, PreviewShowsTheAnalysisReportAndPrintsIt) {
    user().PrintChannel = {0, 1, 1, 0, 0};
    frmDataView view(m_services, {}, nullptr, frmDataView::Report::Analysis);
    view.show();
    EXPECT_EQ(view.Print_Pages, 1);
    view.cmdPrint_Click();
    // Fatal on purpose: the path of job 1 is only worth reading once a job has started.
    ASSERT_EQ(m_printer.jobsStarted(), 1);
    const test::PdfText pdf = test::readPdfText(m_printer.jobPath(1));
    EXPECT_EQ(pdf.pages, 1);
    EXPECT_FALSE(pdf.find(1, QStringLiteral("Analysis")).empty());
    EXPECT_FALSE(pdf.find(1, QStringLiteral("Longest")).empty());
    // For a look: KORVALO_SCREENSHOT_DIR=/tmp/shots build/bin/test_ui_print
    if (const QString folder = qEnvironmentVariable("KORVALO_SCREENSHOT_DIR"); !folder.isEmpty())
        view.grab().save(QDir(folder).filePath(QStringLiteral("analysis-preview.png")));
}

} // namespace
