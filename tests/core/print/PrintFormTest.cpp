// Which printout the Print Set fields ask for when more than one is set.
#include "core/print/PrintForm.h"
#include "core/state/User.h"

#include <gtest/gtest.h>

using namespace korvalo;
using namespace korvalo::print;

// Several flags may be set at once, so the order decides: release, then analysis, then graph. The
// sheet is what remains when none of the three is set.
TEST(PrintForm, TheReleaseReportWinsThenTheAnalysisTheGraphAndTheSheet) {
    const struct {
        bool release, analysis, graph;
        PrintForm form;
        const char* name;
    } cases[] = {
        {false, false, false, PrintForm::Sheet, "sheet"},
        {false, false, true, PrintForm::Graph, "graph"},
        {false, true, true, PrintForm::Analysis, "analysis"},
        {true, true, true, PrintForm::Release, "release"},
        {true, false, true, PrintForm::Release, "release"},
        {true, false, false, PrintForm::Release, "release"},
    };
    for (const auto& c : cases) {
        // A new record for each row keeps a flag of the row before from deciding this one.
        UserRecord data;
        data.PrintRelease = c.release ? kTrue : kFalse;
        data.PrintAnalysis = c.analysis ? kTrue : kFalse;
        data.PrintGraph = c.graph ? kTrue : kFalse;
        // The row's name goes into the failure message, since the loop runs within one test.
        EXPECT_EQ(chosenPrintForm(data), c.form) << c.name;
        EXPECT_EQ(printFormName(chosenPrintForm(data)), QLatin1String(c.name));
    }
}
