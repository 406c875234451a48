// The Print View and Print commands of the main window: dialog, preview, copies as jobs.
#include "ModalScript.h"
#include "PdfPrinter.h"
#include "core/state/User.h"
#include "support/core/PdfText.h"
#include "support/core/PrintDataset.h"
#include "support/core/QtPrinters.h"
#include "support/ui/ScriptedDialogs.h"
#include "ui/history/frmdisplay.h"
#include "ui/print/Frmprint.h"
#include "ui/print/PrintCommands.h"
#include "ui/print/frmDataView.h"
#include "ui/print/frmGraphView.h"
#include "ui/shell/frmmdi.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <deque>
#include <functional>

using namespace korvalo;
using test::confirm;
using test::ModalScript;

namespace {

// Drives the main window's print commands through the modal windows they open. A ModalScript holds
// one step per expected window, answers them in order and lists the names it has seen, so it must
// exist before the command is called. The tests then compare user(), the number of jobs and the
// text of the PDFs. The last test repeats this with printers that fail, building its own window
// for each combination.
class PrintCommandTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetUser();
        // The main window is given this folder, so the file is put there before the window is
        // constructed.
        QFile::copy(QStringLiteral(KORVALO_APP_DIR "/device.txt"),
                    QDir(m_folder.path()).filePath(QStringLiteral("device.txt")));
        m_main =
            std::make_unique<frmmdi>(m_folder.path(), test::printServices(m_dialogs, m_printer));
        // Loaded after the window exists, so nothing its constructor does to user() can replace
        // the test data.
        test::loadPrintDataset(4, 105);
    }

    QTemporaryDir m_folder;
    test::ScriptedDialogs m_dialogs;
    test::PdfPrinter m_printer;
    // Declared last and therefore destroyed first, while the dialogs and the printer it was given
    // are still alive. It is a pointer because it can only be built once SetUp has filled the
    // folder.
    std::unique_ptr<frmmdi> m_main;
};

TEST_F(PrintCommandTest, PrintViewShowsTheReportPreviewForTheSheet) {
    int pages = 0;
    // The first step confirms the dialog with the sheet and three copies; the second reads the
    // page count while the preview is still open. The cast to a reference throws if another kind
    // of window appears.
    ModalScript script({confirm(false, QStringLiteral("3")), [&pages](QWidget& widget) {
                            auto& preview = dynamic_cast<frmDataView&>(widget);
                            pages = preview.Print_Pages;
                            preview.close();
                        }});
    printViewCommand(*m_main);
    EXPECT_EQ(script.seen, QStringList({"Frmprint", "frmDataView"}));
    // The page count of the report for 105 samples and four channels. That three copies were asked
    // for as well is a coincidence.
    EXPECT_EQ(pages, 3);
    EXPECT_EQ(m_printer.jobsStarted(), 0) << "the preview prints only on its button";
}

TEST_F(PrintCommandTest, PrintViewShowsTheGraphPreviewForTheGraph) {
    ModalScript script({confirm(true, QStringLiteral("1")),
                        [](QWidget& widget) { dynamic_cast<frmGraphView&>(widget).close(); }});
    printViewCommand(*m_main);
    EXPECT_EQ(script.seen, QStringList({"Frmprint", "frmGraphView"}));
}

TEST_F(PrintCommandTest, NoCopiesOrCancelMeansNothingHappens) {
    const ModalScript::Step cancel = [](QWidget& widget) {
        dynamic_cast<QDialog&>(widget).reject();
    };
    // Closes the window besides recording the failure, because a modal window left open would
    // block the command and the test with it.
    const ModalScript::Step unexpected = [](QWidget& widget) {
        ADD_FAILURE() << "unexpected window " << widget.objectName().toStdString();
        widget.close();
    };
    // Two ways to print nothing: confirming with 0 copies and rejecting the dialog. Each is tried
    // with both commands.
    for (const ModalScript::Step& answer : {confirm(false, QStringLiteral("0")), cancel}) {
        {
            // The inner block ends this script before the next one is created, so two scripts do
            // not wait for windows at the same time. One step left over means the preview never
            // opened.
            ModalScript view({answer, unexpected});
            printViewCommand(*m_main);
            EXPECT_EQ(view.stepsLeft(), 1);
        }
        ModalScript print({answer});
        printDataCommand(*m_main);
        EXPECT_EQ(user().PrintCopies, 0);
    }
    EXPECT_EQ(m_printer.jobsStarted(), 0);
}

TEST_F(PrintCommandTest, PrintMakesOneJobPerCopyOfTheWholeReport) {
    ModalScript script({confirm(false, QStringLiteral("3"))});
    printDataCommand(*m_main);
    ASSERT_EQ(m_printer.jobsStarted(), 3);
    // Jobs are counted from 1. Each PDF has all three pages, so a copy is a complete report rather
    // than one of its pages.
    for (int job = 1; job <= 3; ++job) {
        const test::PdfText pdf = test::readPdfText(m_printer.jobPath(job));
        EXPECT_EQ(pdf.pages, 3) << job;
        // Picks the row of page 1 at 25.4 + 4.2 * 11 = 71.6. With four channels it holds six
        // texts, so a dropped column makes it shorter.
        EXPECT_EQ(pdf.row(1, 25.4 + 4.2 * 11).size(), 6u) << "every channel's column";
    }
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr) << "the hourglass is gone";
}

TEST_F(PrintCommandTest, PrintOfTheGraphUsesTheChartWindowAndItsLabels) {
    frmdisplay* chart = m_main->loadHistoryWindow();
    chart->loadFromDataset();
    // With 105 samples, starting at 60 and viewing 45 covers samples 60 to 104, exactly the end of
    // the dataset. Both values differ from those of the whole dataset, so a page that ignored the
    // chart window would show other texts.
    chart->start = 60;
    user().ViewCount = 45;
    // Read from the chart before printing, to be compared with the text on paper.
    const QString topLabel = chart->scaleLabelText(9); // Label4(9): top of slot 1
    ASSERT_FALSE(topLabel.isEmpty());
    ModalScript script({confirm(true, QStringLiteral("2"))});
    printDataCommand(*m_main);
    ASSERT_EQ(m_printer.jobsStarted(), 2);
    // Reads the second copy, so the test also shows that later copies carry the chart window.
    const test::PdfText pdf = test::readPdfText(m_printer.jobPath(2));
    EXPECT_EQ(pdf.pages, 1);
    const auto start = pdf.row(1, 32.0);
    ASSERT_EQ(start.size(), 3u);
    EXPECT_EQ(start[2].text, QStringLiteral("15:00:00")) << "sample 60";
    const auto length = pdf.row(1, 26.5);
    ASSERT_EQ(length.size(), 2u);
    EXPECT_EQ(length[1].text, QStringLiteral("45"));
    // 265.0 - 23.75 * 8 - 4.0 = 71, the height at which the top scale label is looked up.
    const auto top = pdf.row(1, 265.0 - 23.75 * 8 - 4.0);
    ASSERT_FALSE(top.empty());
    EXPECT_EQ(top[0].text, topLabel) << "slot 0 is not printed, slot 1 takes the first column";
}

TEST(PrintCommandErrors, EachFailingCopyIsReportedAndTheApplicationGoesOn) {
    using Fault = test::PdfPrinter::Fault;
    // Two faults times sheet and graph make four runs, each with a new folder, printer and main
    // window, so that messages and job counts do not add up across runs.
    for (const Fault fault : {Fault::NoPrinter, Fault::UnwritableFile}) {
        for (const bool graph : {false, true}) {
            SCOPED_TRACE(::testing::Message()
                         << "fault " << int(fault) << (graph ? " graph" : " sheet"));
            resetUser();
            QTemporaryDir folder;
            QFile::copy(QStringLiteral(KORVALO_APP_DIR "/device.txt"),
                        QDir(folder.path()).filePath(QStringLiteral("device.txt")));
            test::ScriptedDialogs dialogs;
            test::PdfPrinter printer(fault);
            frmmdi main(folder.path(), test::printServices(dialogs, printer));
            test::loadPrintDataset(2, 60);
            {
                ModalScript script({confirm(graph, QStringLiteral("2"))});
                printDataCommand(main);
            }
            // A failed job still counts as started: two copies give two attempts and, below, two
            // messages.
            EXPECT_EQ(printer.jobsStarted(), 2) << "the second copy is still attempted";
            EXPECT_EQ(dialogs.messages(),
                      QStringList({"Default Printer Error", "Default Printer Error"}));
            EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
            // NoDotAndDotDot is needed because the "." and ".." entries would otherwise keep the
            // list from being empty.
            EXPECT_TRUE(QDir(printer.folder())
                            .entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)
                            .isEmpty())
                << "no partial output is left";
            // The application goes on: the next Print View still opens the preview.
            ModalScript again(
                {confirm(graph, QStringLiteral("1")), [](QWidget& widget) { widget.close(); }});
            printViewCommand(main);
            // The dialog and the preview. The printer still has its fault, so opening the preview
            // does not depend on a working printer.
            EXPECT_EQ(again.seen.size(), 2);
        }
    }
}

} // namespace
