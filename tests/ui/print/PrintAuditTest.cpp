// A printout from a preview window hands the archive a "print" audit entry: the file printed to
// and the form, and nothing when the job failed.
#include "PdfPrinter.h"
#include "PreviewPrints.h"
#include "core/state/UserTypes.h"
#include "support/core/PrintDataset.h"
#include "support/ui/ScriptedDialogs.h"
#include "ui/print/frmDataView.h"

#include <QJsonObject>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using namespace korvalo;

namespace {

// One call of the audit hook, copied so that it can be examined after the preview is gone.
struct Entry {
    QString kind;
    QJsonObject details;
};

// One preview to print: the name becomes part of the test's name, and the form is the value
// expected in the entry.
struct PreviewCase {
    const char* name;
    std::function<void(const AppServices&)> print;
    const char* form;
};

class PrintAudit : public ::testing::TestWithParam<PreviewCase> {
protected:
    void SetUp() override {
        resetUser();
        test::loadPrintDataset(2, 30);
        // The hook is set before any preview is built, because the windows are handed these
        // services when they are made.
        m_services.audit = [this](const QString& kind, const QJsonObject& details) {
            m_entries.push_back({kind, details});
        };
    }

    test::ScriptedDialogs m_dialogs;
    test::PdfPrinter m_printer;
    AppServices m_services = test::printServices(m_dialogs, m_printer);
    std::vector<Entry> m_entries;
};

// The file in the entry must be the very path the printer gave the job, and the sample count must
// match the 30 samples loaded in SetUp.
TEST_P(PrintAudit, APrintedPreviewIsOneEntryWithItsFileAndForm) {
    GetParam().print(m_services);
    ASSERT_EQ(m_printer.jobsStarted(), 1);
    // Stops the test here when there is no entry, because the lines below read the first one.
    ASSERT_EQ(m_entries.size(), 1U);
    EXPECT_EQ(m_entries[0].kind, QStringLiteral("print"));
    EXPECT_EQ(m_entries[0].details.value("file").toString(), m_printer.jobPath(1));
    EXPECT_EQ(m_entries[0].details.value("form").toString(), QLatin1String(GetParam().form));
    EXPECT_EQ(m_entries[0].details.value("samples").toInt(), 30);
}

INSTANTIATE_TEST_SUITE_P(
    Previews, PrintAudit,
    ::testing::Values(PreviewCase{"Sheet", test::printFromSheetPreview, "sheet"},
                      PreviewCase{"Analysis", test::printFromAnalysisPreview, "analysis"},
                      PreviewCase{"Graph", test::printFromGraphPreview, "graph"},
                      PreviewCase{"Release", test::printFromReleasePreview, "release"}),
    [](const auto& instance) { return std::string(instance.param.name); });

// The output file lies in a folder that does not exist, so the job fails after it has started.
TEST(PrintAuditFailure, AJobThatFailsWritesNoEntry) {
    resetUser();
    test::loadPrintDataset(2, 30);
    test::ScriptedDialogs dialogs;
    test::PdfPrinter printer(test::PdfPrinter::Fault::UnwritableFile);
    AppServices services = test::printServices(dialogs, printer);
    int entries = 0;
    // Only the number of calls matters here, so the hook ignores what it is given.
    services.audit = [&entries](const QString&, const QJsonObject&) { ++entries; };
    frmDataView view(services, {});
    view.show();
    view.cmdPrint_Click();
    // The message proves that the print was tried and failed. Without it, a count of 0 could also
    // mean that nothing was printed at all.
    EXPECT_EQ(dialogs.messages(), QStringList{QStringLiteral("Default Printer Error")});
    EXPECT_EQ(entries, 0);
}

} // namespace
