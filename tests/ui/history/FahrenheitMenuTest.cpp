// View > "Temperature in °F(&F)": placed after "history", off at start, and the Analysis tab
// follows it.
#include "core/state/User.h"
#include "support/core/HistoryDataset.h"
#include "support/ui/ScriptedDialogs.h"
#include "ui/history/AnalysisPanel.h"
#include "ui/history/frmdisplay.h"
#include "ui/shell/frmmdi.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QTableWidget>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace korvalo;

namespace {

TEST(FahrenheitMenu, FollowsHistoryAndSwitchesTheAnalysisToFahrenheit) {
    resetUser();
    // Each slot holds one value through all its samples, so the maximum of slot 0 is exactly 25
    // and its text can be compared without a tolerance.
    test::fillDataset(60, 2, 60, [](int, int slot) { return slot == 0 ? 25.0f : 50.0f; });
    user().ChannelInfo[0].Unit = QStringLiteral("\u00B0C");
    user().AnalysisLimits[0].high = 20.0;
    QTemporaryDir folder;
    test::ScriptedDialogs dialogs;
    frmmdi main(folder.path(), dialogs.services());
    main.show();

    QMenu* view = main.menuBar()->findChild<QMenu*>(QStringLiteral("view"));
    ASSERT_NE(view, nullptr);
    const QList<QAction*> items = view->actions();
    QAction* fahrenheit = view->findChild<QAction*>(QStringLiteral("fahrenheit"));
    ASSERT_NE(fahrenheit, nullptr);
    // indexOf gives -1 for an action that is not in the list. Without the check that follows, -1 +
    // 1 = 0 would let the item pass in first place.
    const qsizetype history = items.indexOf(view->findChild<QAction*>(QStringLiteral("history")));
    ASSERT_GE(history, 0);
    EXPECT_EQ(items.indexOf(fahrenheit), history + 1);
    EXPECT_EQ(fahrenheit->text(), QStringLiteral("Temperature in \u00B0F(&F)"));
    EXPECT_TRUE(fahrenheit->isCheckable());
    EXPECT_FALSE(fahrenheit->isChecked());

    main.unloadHistoryWindow();
    AnalysisPanel* panel = main.loadHistoryWindow()->analysis();
    // Looks the cell up again on each call, so no item pointer is kept across a refill of the
    // table.
    auto maxText = [panel] { return panel->figures()->item(2, 0)->text(); };
    EXPECT_EQ(maxText(), "25.00");
    EXPECT_EQ(panel->figures()->item(0, 0)->text(), "20.00");

    // trigger() toggles a checkable action as a menu click does. The figures are read straight
    // afterwards with no event loop in between, so the panel has to be up to date when the call
    // returns.
    fahrenheit->trigger();
    EXPECT_EQ(user().Fahrenheit, kTrue);
    // 25 °C is 77 °F, the limit 20 °C is 68 °F; the stored limit stays in °C.
    EXPECT_EQ(maxText(), "77.00");
    EXPECT_EQ(panel->figures()->item(0, 0)->text(), "68.00");
    EXPECT_EQ(user().AnalysisLimits[0].high, 20.0);
    EXPECT_EQ(panel->figures()->horizontalHeaderItem(0)->text(), "1 Temperature \u00B0F");
    // A limit typed in °F is kept in °C.
    panel->figures()->item(0, 0)->setText(QStringLiteral("86"));
    // (86 - 32) / 1.8 = 30. The conversion is floating point, hence the comparison within a few
    // units in the last place.
    EXPECT_DOUBLE_EQ(*user().AnalysisLimits[0].high, 30.0);

    fahrenheit->trigger();
    EXPECT_EQ(user().Fahrenheit, kFalse);
    EXPECT_EQ(maxText(), "25.00");
}

} // namespace
