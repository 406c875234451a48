/*
 * Drives the dialog for choosing a port and a recorder type without a main window, and checks what
 * it offers and what it answers. The fixture resets the user record and installs the type table
 * first, because the dialog fills its type list from that table. The answer is read through
 * choice(), which stays empty until Ok stores a port index and a type row. Cancelling leaves it
 * empty, and the user record is not changed.
 */
#include "core/link/PortMap.h"
#include "core/state/User.h"
#include "support/core/QtPrinters.h"
#include "support/core/RecorderTypes.h"
#include "ui/link/frmport.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace korvalo;

namespace {

class PortDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetUser();
        // "Alpha" stands in rows 0 and 2, so that looking a name up has a duplicate to decide
        // between.
        setRows({"Alpha", "Beta", "Alpha", "Gamma"});
    }

    // Replaces the whole table, so an empty list leaves no types. Call it before building the
    // dialog that should show the rows.
    static void setRows(const QStringList& names) {
        std::vector<RecorderType> types;
        for (const QString& name : names)
            types.push_back(test::recorderTypeWith(name, {}));
        test::setRecorderTypes(types);
    }

    // The entry of the first list becomes COM1 and that of the second follows as COM2, which is
    // why option 0 names /dev/pts/9 and option 1 /dev/ttyUSB0.
    PortMap m_ports = PortMap::fromLists({"/dev/pts/9"}, {"/dev/ttyUSB0"});
};

} // namespace

TEST_F(PortDialogTest, OpensWithCommOneAndTheFirstType) {
    frmport dialog(m_ports);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Select Port"));
    EXPECT_TRUE(dialog.option(0)->isChecked());
    EXPECT_FALSE(dialog.choice()); // no answer before Ok
    const char* captions[] = {"Comm 1", "Comm 2", "Comm 3", "Comm 4", "Auto"};
    for (int k = 0; k < 5; ++k) {
        EXPECT_EQ(dialog.option(k)->text(), QString::fromLatin1(captions[k]));
        EXPECT_EQ(dialog.option(k)->objectName(), QStringLiteral("Option1(%1)").arg(k));
    }
    EXPECT_EQ(dialog.typeBox()->count(), 4);
    EXPECT_EQ(dialog.typeBox()->currentText(), QStringLiteral("Alpha"));
    EXPECT_EQ(dialog.findChild<QLabel*>(QStringLiteral("Label1"))->text(),
              QStringLiteral("Recorder Type"));
    EXPECT_EQ(dialog.findChild<QPushButton*>(QStringLiteral("Command1"))->text(),
              QStringLiteral("Ok"));
    EXPECT_EQ(dialog.findChild<QPushButton*>(QStringLiteral("Command2"))->text(),
              QStringLiteral("Cancel"));
}

TEST_F(PortDialogTest, OptionsNameTheirDevicesWithoutChangingCaptions) {
    frmport dialog(m_ports);
    // For a look at the dialog: KORVALO_SCREENSHOT_DIR=/tmp/shots build/bin/test_shell
    if (const QString folder = qEnvironmentVariable("KORVALO_SCREENSHOT_DIR"); !folder.isEmpty()) {
        dialog.show();
        dialog.grab().save(QDir(folder).filePath(QStringLiteral("select-port.png")));
    }
    EXPECT_TRUE(dialog.option(0)->toolTip().contains(QStringLiteral("/dev/pts/9")));
    EXPECT_TRUE(dialog.option(1)->toolTip().contains(QStringLiteral("/dev/ttyUSB0")));
    EXPECT_EQ(dialog.findChild<QLabel*>(QStringLiteral("PortDevice(0)"))->text(),
              QStringLiteral("/dev/pts/9"));
}

TEST_F(PortDialogTest, TabOrderFollowsTheForm) {
    frmport dialog(m_ports);
    QStringList order;
    QWidget* w = dialog.option(0);
    // Eight stops: five options, two buttons and the type box. The buttons come between "Comm 2"
    // and "Comm 3".
    for (int i = 0; i < 8; ++i) {
        order.append(w->objectName());
        w = w->nextInFocusChain();
        // The focus chain also holds widgets that Tab passes over, such as labels. Without this
        // skip they would appear in the order.
        while (w && w->focusPolicy() == Qt::NoFocus)
            w = w->nextInFocusChain();
    }
    EXPECT_EQ(order, QStringList({"Option1(0)", "Option1(1)", "Command1", "Command2", "Option1(2)",
                                  "Option1(3)", "Option1(4)", "Combo1"}));
}

// Moving the focus onto an option selects it, while buttons and the type box leave the selection
// alone. Three tabs from "Comm 1" pass "Comm 2" and Ok and stop on Cancel, so choice 1 remains.
TEST_F(PortDialogTest, OptionThatTakesTheFocusIsSelected) {
    struct Case {
        int tabs; // Tab presses from "Comm 1"; negative for Shift+Tab
        int expectedChoice;
    };
    const Case cases[] = {
        {0, 0},  {1, 1}, // Comm 2
        {3, 1},          // on to Cancel: the last option that had the focus stays
        {4, 2},          // Comm 3
        {6, 4},          // Auto
        {-1, 0},         // backwards onto Combo1
        {-2, 4},         // and on into Auto
    };
    for (const Case& c : cases) {
        frmport dialog(m_ports);
        dialog.show();
        dialog.activateWindow();
        // Keyboard focus needs an active window. Without the wait focusWidget() could still be
        // null when the keys are sent.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
        ASSERT_EQ(QApplication::focusWidget(), dialog.option(0));
        const int presses = c.tabs < 0 ? -c.tabs : c.tabs;
        // The focus widget is asked for anew at each press, as the press before has moved it.
        for (int i = 0; i < presses; ++i)
            QTest::keyClick(QApplication::focusWidget(),
                            c.tabs < 0 ? Qt::Key_Backtab : Qt::Key_Tab);
        EXPECT_TRUE(dialog.option(c.expectedChoice)->isChecked()) << "tabs " << c.tabs;
        dialog.Command1_Click();
        ASSERT_TRUE(dialog.choice()) << "tabs " << c.tabs;
        EXPECT_EQ(dialog.choice()->port, c.expectedChoice) << "tabs " << c.tabs;
    }
}

// The row is looked up from the text in the type box when Ok is pressed. "Alpha" therefore gives
// row 2, although the box opens on row 0, and a text that matches no row gives -1.
TEST_F(PortDialogTest, OkTakesTheLastMatchingRowAndTheChosenOption) {
    struct Case {
        QString typeText;
        int option;
        int expectedRow;
    };
    const Case cases[] = {
        {"Alpha", 0, 2}, // duplicate names: the later row wins
        {"Gamma", 4, 3}, // Auto
        {"Beta", 2, 1},
        {"Nowhere", 1, -1}, // no match: no row, the type stays as it was
    };
    for (const Case& c : cases) {
        frmport dialog(m_ports);
        dialog.typeBox()->setEditText(c.typeText);
        dialog.option(c.option)->click();
        dialog.Command1_Click();
        ASSERT_TRUE(dialog.choice()) << c.typeText.toStdString();
        EXPECT_EQ(dialog.choice()->typeRow, c.expectedRow) << c.typeText.toStdString();
        EXPECT_EQ(dialog.choice()->port, c.option) << c.typeText.toStdString();
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
    }
}

TEST_F(PortDialogTest, CancelAndCloseBoxAnswerNothingAndTouchNoState) {
    for (bool viaButton : {true, false}) {
        // Values unlike the ones clicked below, so that a write to the user record before Ok would
        // show.
        user().PortChoice = 2;
        user().DeviceType = 1;
        frmport dialog(m_ports);
        dialog.typeBox()->setEditText(QStringLiteral("Gamma"));
        dialog.option(3)->click();
        if (viaButton) {
            dialog.Command2_Click();
        } else {
            dialog.show();
            dialog.close(); // the window's close box
        }
        EXPECT_FALSE(dialog.choice());
        EXPECT_EQ(user().PortChoice, 2);
        EXPECT_EQ(user().DeviceType, 1);
    }
}

TEST_F(PortDialogTest, EmptyTableGivesAnEmptyListAndOkNamesNoType) {
    // Replaces the rows from SetUp() before the dialog is built. Ok still answers with port 0, and
    // -1 tells the caller that no type was named.
    setRows({});
    frmport dialog(m_ports);
    EXPECT_EQ(dialog.typeBox()->count(), 0);
    EXPECT_TRUE(dialog.typeBox()->currentText().isEmpty());
    dialog.Command1_Click();
    ASSERT_TRUE(dialog.choice());
    EXPECT_EQ(dialog.choice()->typeRow, -1);
    EXPECT_EQ(dialog.choice()->port, 0);
}
