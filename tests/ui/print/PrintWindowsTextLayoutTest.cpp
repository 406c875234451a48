// Print Set and the two previews with 1 .. 4 channels and long names: every text can be read.
#include "core/print/ChartWindow.h"
#include "core/state/User.h"
#include "render/text/Fonts.h"
#include "support/core/PrintDataset.h"
#include "support/ui/ScriptedDialogs.h"
#include "support/ui/TextLayoutCheck.h"
#include "ui/print/Frmprint.h"
#include "ui/print/frmDataView.h"
#include "ui/print/frmGraphView.h"

#include <QTest>

#include <gtest/gtest.h>

using namespace korvalo;

namespace {

// Shows the print dialog and the two preview windows on screen and lets a layout checker look for
// unreadable texts. SetUp fills the shared user() record for one combination of channel count and
// name length, and the windows are created after it. expectReadable then shows a window, waits for
// its delayed redraw and prints the faults found, if there are any.
class PrintWindowsTextLayout : public ::testing::TestWithParam<std::tuple<int, bool>> {
protected:
    void SetUp() override {
        ASSERT_EQ(text::missingTextFamilies(), QStringList());
        resetUser();
        const auto [channels, longNames] = GetParam();
        test::loadPrintDataset(channels, 120);
        static const char* const names[] = {"Door Probe Temperature", "Relative Humidity",
                                            "Cold Room Air Temperature", "Evaporator Coil Probe"};
        if (longNames)
            for (int k = 0; k < channels; ++k)
                user().ChannelInfo[size_t(k)].Name = QString::fromUtf8(names[k]);
        // Applied to short and long names alike, after the dataset is loaded, so that loading
        // cannot replace these limits.
        for (int k = 0; k < channels; ++k) {
            user().ChartMax[size_t(k)] = 120.0f;
            user().ChartMin[size_t(k)] = -40.0f;
        }
        m_services = m_dialogs.services();
    }
    // Returns a callable, so a preview reads user() each time it asks for the chart instead of
    // keeping an early result.
    static ChartSource chart() {
        return [] { return print::chartWindowOf(user(), 0); };
    }
    void expectReadable(QWidget& window) {
        window.show();
        QTest::qWait(350); // the previews redraw on a 300 ms timer
        // Must come after the wait: measured earlier, a preview might not yet have drawn its
        // texts.
        const QStringList faults = test::textLayoutFaults(window);
        EXPECT_TRUE(faults.isEmpty()) << window.objectName().toStdString() << ":\n"
                                      << faults.join(u'\n').toStdString();
    }
    test::ScriptedDialogs m_dialogs;
    AppServices m_services;
};

TEST_P(PrintWindowsTextLayout, PrintSet) {
    Frmprint dialog(m_services);
    expectReadable(dialog);
}

TEST_P(PrintWindowsTextLayout, ReportPreview) {
    frmDataView view(m_services, chart());
    expectReadable(view);
}

TEST_P(PrintWindowsTextLayout, GraphPreview) {
    frmGraphView view(m_services, chart());
    expectReadable(view);
}

// Four channel counts with short and long names give eight combinations, each run for the three
// windows.
INSTANTIATE_TEST_SUITE_P(Channels, PrintWindowsTextLayout,
                         ::testing::Combine(::testing::Values(1, 2, 3, 4), ::testing::Bool()));

} // namespace
