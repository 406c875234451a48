// "Print Set": its state when it opens, validation, the copy count and "Printer Set".
#include "PdfPrinter.h"
#include "core/state/User.h"
#include "support/core/PrintDataset.h"
#include "support/core/QtPrinters.h"
#include "support/ui/ScriptedDialogs.h"
#include "ui/print/Frmprint.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QPrintDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <gtest/gtest.h>

using namespace korvalo;

namespace {

// Exercises the dialog in which channels, form and copies are chosen. SetUp prepares user() first
// and opens the dialog last, because the boxes reflect the channels present when it is built. The
// tests then press its buttons and look at three places: the dialog's visibility, the messages it
// raised and the values it stored in user(). Two further tests work without the fixture, one
// running Qt's own print dialog and one opening the dialog with no dataset.
class PrintDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetUser();
        test::loadPrintDataset(2, 30);
        user().PrintCopies = 9; // left from an earlier print
        m_dialog = std::make_unique<Frmprint>(m_services);
        m_dialog->show();
    }

    // Finds a button by its object name, so the tests press the real button and cover its
    // connection as well as its handler.
    QPushButton* button(const char* name) const {
        return m_dialog->findChild<QPushButton*>(QString::fromLatin1(name));
    }

    test::ScriptedDialogs m_dialogs;
    test::PdfPrinter m_printer;
    AppServices m_services = test::printServices(m_dialogs, m_printer);
    std::unique_ptr<Frmprint> m_dialog;
};

TEST_F(PrintDialogTest, OpensWithEveryPresentChannelCheckedAndOneCopy) {
    EXPECT_EQ(m_dialog->windowTitle(), QStringLiteral("Print Set"));
    // The 9 set in SetUp is gone as soon as the dialog opens, so closing it without OK cannot
    // print with an old count.
    EXPECT_EQ(user().PrintCopies, 0);
    EXPECT_TRUE(m_dialog->option(0)->isChecked());
    EXPECT_FALSE(m_dialog->option(1)->isChecked());
    // Expected state of the four boxes. Only two channels are loaded, so the last two boxes have
    // no caption and are both unchecked and disabled.
    const struct {
        const char* caption;
        bool present;
    } boxes[] = {{"Temp(C)", true}, {"Humidity(%RH)", true}, {"", false}, {"", false}};
    // Boxes are numbered from 1 and the table from 0, hence c - 1 below.
    for (int c = 1; c <= 4; ++c) {
        QCheckBox* box = m_dialog->findChild<QCheckBox*>(QStringLiteral("Check1(%1)").arg(c));
        ASSERT_EQ(box, m_dialog->check(c));
        EXPECT_EQ(box->text(), QString::fromLatin1(boxes[c - 1].caption));
        EXPECT_EQ(box->isChecked(), boxes[c - 1].present);
        EXPECT_EQ(box->isEnabled(), boxes[c - 1].present);
    }
    QComboBox* combo = m_dialog->copiesBox();
    EXPECT_EQ(combo->currentText(), QStringLiteral("1"));
    QStringList items;
    for (int i = 0; i < combo->count(); ++i)
        items << combo->itemText(i);
    EXPECT_EQ(items, QStringList({"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "20", "30",
                                  "50", "100"}));
    EXPECT_EQ(m_printer.printer().pageLayout().pageSize().id(), QPageSize::A4);
}

TEST_F(PrintDialogTest, NoChannelKeepsTheDialogOpenUntilOneIsChecked) {
    m_dialog->check(1)->setChecked(false);
    m_dialog->check(2)->setChecked(false);
    button("Cmd1")->click();
    // Compares the whole list, so a second message would fail as well. A refused OK also leaves
    // the copy count at 0.
    EXPECT_EQ(m_dialogs.messages(), QStringList{"Please Select Channel"});
    EXPECT_TRUE(m_dialog->isVisible());
    EXPECT_EQ(user().PrintCopies, 0);

    m_dialog->check(2)->setChecked(true);
    // The same dialog is confirmed again, which shows that a refusal does not stop a later valid
    // answer.
    button("Cmd1")->click();
    EXPECT_FALSE(m_dialog->isVisible());
    EXPECT_EQ(m_dialog->result(), QDialog::Accepted);
    EXPECT_EQ(user().PrintCopies, 1);
    // Indexed by channel number, so channel 2 sets element 2. Element 0 belongs to no box and
    // stays 0.
    EXPECT_EQ(user().PrintChannel, (std::array<int16_t, 5>{0, 0, 1, 0, 0}));
}

TEST_F(PrintDialogTest, OkStoresGraphChoiceChannelsAndRoundedCopies) {
    m_dialog->option(1)->click();
    EXPECT_FALSE(m_dialog->option(0)->isChecked());
    m_dialog->check(1)->setChecked(false);
    // The box accepts typed text, not just its listed counts. 3.5 is stored as 4, which both
    // rounding half up and rounding half to even would give.
    m_dialog->copiesBox()->setEditText(QStringLiteral("3.5"));
    button("Cmd1")->click();
    EXPECT_EQ(user().PrintCopies, 4);
    EXPECT_EQ(user().PrintGraph, kTrue);
    EXPECT_EQ(user().PrintChannel, (std::array<int16_t, 5>{0, 0, 1, 0, 0}));
}

TEST_F(PrintDialogTest, ACopyCountBeyondTheRangeIsRefused) {
    // Refused rather than clipped or wrapped: the dialog stays open, one message appears and the
    // count remains 0.
    m_dialog->copiesBox()->setEditText(QStringLiteral("40000"));
    button("Cmd1")->click();
    EXPECT_TRUE(m_dialog->isVisible());
    EXPECT_EQ(m_dialogs.messages().size(), 1);
    EXPECT_EQ(user().PrintCopies, 0);
}

TEST_F(PrintDialogTest, CancelLeavesNothingToPrint) {
    // Selects the graph so that there is a choice to discard. PrintGraph staying kFalse shows that
    // a click alone stores nothing before OK.
    m_dialog->option(1)->click();
    button("Cmd2")->click();
    EXPECT_FALSE(m_dialog->isVisible());
    EXPECT_EQ(user().PrintCopies, 0);
    EXPECT_EQ(user().PrintGraph, kFalse);
}

TEST_F(PrintDialogTest, PrinterSetChangesTheOrientationThatLasts) {
    m_printer.setupChoosesLandscape = true;
    button("Cmd3")->click();
    EXPECT_EQ(m_printer.setupCalls, 1);
    EXPECT_TRUE(m_printer.landscape());
    EXPECT_TRUE(m_dialog->isVisible());
    // A new dialog keeps the printer's orientation.
    Frmprint again(m_services);
    EXPECT_TRUE(m_printer.landscape());
}

TEST_F(PrintDialogTest, AFailingPrinterSetupIsReportedAndTheDialogStays) {
    m_printer.setupFails = true;
    button("Cmd3")->click();
    EXPECT_EQ(m_dialogs.messages(), QStringList{"Default Printer Error"});
    EXPECT_TRUE(m_dialog->isVisible());
    // After the failed setup the dialog can still be confirmed, with its default of one copy.
    button("Cmd1")->click();
    EXPECT_EQ(user().PrintCopies, 1);
}

// The desktop "Printer Set": Qt's print dialog on the session's printer, where cancelling is
// not an error and changes nothing.
TEST(PrinterSetDesktop, ShowsQtsPrintDialogOnTheSessionsPrinterAndCancelChangesNothing) {
    test::PdfPrinter session;
    // Set before the dialog is shown, so that a cancel which put the printer back to portrait
    // would be noticed.
    session.setLandscape(true);
    QString title;
    bool onTheSessionsPrinter = false;
    // setup() blocks in the event loop of the modal dialog, so the answer has to come from a timer
    // that fires inside that loop. It repeats because the dialog may not be visible at the first
    // ticks.
    QTimer answer;
    answer.setInterval(5);
    QObject::connect(&answer, &QTimer::timeout, [&] {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            auto* dialog = qobject_cast<QPrintDialog*>(window);
            if (dialog && dialog->isVisible()) {
                title = dialog->windowTitle();
                // Compares addresses, which proves that the dialog works on the session's own
                // printer and not on a copy. It is noted here because the dialog can only be
                // examined while it is open.
                onTheSessionsPrinter = dialog->printer() == &session.printer();
                dialog->reject();
            }
        }
    });
    answer.start();
    // The qualified name calls the base class version directly, bypassing the test printer's own
    // setup().
    EXPECT_EQ(session.PrinterChoice::setup(nullptr), PrinterChoice::SetupResult::Cancelled);
    EXPECT_EQ(title, QStringLiteral("Printer Set"));
    EXPECT_TRUE(onTheSessionsPrinter);
    EXPECT_TRUE(session.landscape());
}

TEST(PrintDialogNoData, EveryChannelBoxIsDisabledWithoutADataset) {
    resetUser();
    test::ScriptedDialogs dialogs;
    test::PdfPrinter printer;
    const AppServices services = test::printServices(dialogs, printer);
    Frmprint dialog(services);
    for (int c = 1; c <= 4; ++c) {
        EXPECT_FALSE(dialog.check(c)->isEnabled());
        EXPECT_FALSE(dialog.check(c)->isChecked());
    }
    // No box can be checked here, so OK meets the same refusal as when the user clears all boxes.
    dialog.Cmd1_Click();
    EXPECT_EQ(dialogs.messages(), QStringList{"Please Select Channel"});
}

} // namespace
