// The Data Sheet and Analysis tabs of the historical window on today's screens, four channels
// with long names and a CJK one: titles whole or cut with "…" and their tooltip, values whole,
// rows as tall as their font, the ΔH box wide enough for its energy. The suite runs again at
// QT_SCALE_FACTOR=2, where 3840 x 2160 device pixels are a 1920 x 1080 window.
#include "WindowFixture.h"
#include "core/state/User.h"
#include "support/ui/SheetCheck.h"

#include "core/analysis/AnalysisText.h"
#include "core/analysis/FigureUnits.h"
#include "ui/history/AnalysisPanel.h"
#include "ui/history/FigureCellDelegate.h"

#include <QDir>
#include <QHeaderView>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTest>

namespace korvalo::test {
namespace {

struct ScreenSize {
    int width;
    int height;
};

std::string screenName(const ::testing::TestParamInfo<ScreenSize>& screen) {
    return QStringLiteral("%1x%2").arg(screen.param.width).arg(screen.param.height).toStdString();
}

class SheetsAtScreenSizes : public HistoryWindowTest,
                            public ::testing::WithParamInterface<ScreenSize> {
protected:
    void SetUp() override {
        HistoryWindowTest::SetUp();
        // Sample 0 reads 120.00 in every channel: the value a narrow column once cut to "12…".
        fillDataset(400, 4, 60, [](int j, int k) { return j == 0 ? 120.0f : -40.0f + k; });
        const char* const names[][2] = {{"Cold Room Air Temperature", "\u00B0C"},
                                        {"Relative Humidity Near The Loading Door", "%RH"},
                                        {"\u51B7\u85CF\u5BA4\u6E29\u5EA6\u63A2\u5934", "\u00B0C"},
                                        {"Evaporator Coil Probe Temperature", "\u00B0C"}};
        for (int k = 0; k < 4; ++k)
            user().ChannelInfo[k] = {QString::number(k + 1), QString::fromUtf8(names[k][0]),
                                     QString::fromUtf8(names[k][1]), QString()};
        m_window = std::make_unique<frmdisplay>(m_services);
        const double ratio = m_window->devicePixelRatioF();
        const QSize frame(qRound(GetParam().width / ratio), qRound(GetParam().height / ratio));
        m_window->resize(frame.expandedTo(m_window->minimumSize()));
        m_window->show();
        m_window->flushLayout();
    }
    void showTab(int index) {
        control<QTabWidget>(QStringLiteral("SSTab1"))->setCurrentIndex(index);
        m_window->flushLayout();
        QCoreApplication::processEvents();
    }
    // With KORVALO_SCREENSHOT_DIR set, a picture of the window to look at.
    void shoot(const char* tab) const {
        const QString folder = qEnvironmentVariable("KORVALO_SCREENSHOT_DIR");
        if (folder.isEmpty())
            return;
        m_window->grab().save(QDir(folder).filePath(QStringLiteral("history-%1-%2x%3.png")
                                                        .arg(QLatin1String(tab))
                                                        .arg(GetParam().width)
                                                        .arg(GetParam().height)));
    }
    QString cell(const QTableWidget& grid, const char* rowLabel, int column) const {
        for (int row = 0; row < grid.rowCount(); ++row)
            if (grid.verticalHeaderItem(row)->text() == QLatin1String(rowLabel))
                return grid.item(row, column)->text();
        ADD_FAILURE() << rowLabel;
        return {};
    }
};

TEST_P(SheetsAtScreenSizes, DataSheetReads) {
    showTab(1);
    auto* sheet = control<QTableView>(QStringLiteral("MSFlG1"));
    ASSERT_EQ(sheet->model()->columnCount(), 6);
    EXPECT_EQ(sheet->model()->index(0, 2).data().toString(), "120.00");
    const QStringList faults = sheetFaults(*sheet);
    EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
    shoot("sheet");
}

TEST_P(SheetsAtScreenSizes, AnalysisGridReadsWithItsUnits) {
    showTab(2);
    AnalysisPanel* panel = m_window->analysis();
    QTRY_VERIFY(panel->shown().has_value());
    shoot("analysis");
    QTableWidget& grid = *panel->figures();
    // Every row at least as tall as the font of its values and of its title.
    const int line = std::max(QFontMetrics(grid.font()).height(),
                              QFontMetrics(grid.verticalHeader()->font()).height());
    for (int row = 0; row < grid.rowCount(); ++row)
        EXPECT_GE(grid.rowHeight(row), line) << grid.verticalHeaderItem(row)->text().toStdString();
    const QStringList faults = sheetFaults(grid, 0);
    EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();

    // Humidity has no MKT and no degree-minutes; the temperature channels have both.
    const QString none = analysis::notApplicableText();
    EXPECT_EQ(cell(grid, "MKT", 1), none);
    EXPECT_EQ(cell(grid, "Degree-minutes above", 1), none);
    EXPECT_NE(cell(grid, "MKT", 0), none);
    EXPECT_FALSE(cell(grid, "MKT", 2).isEmpty());
    const int average = static_cast<int>(analysis::figureRowLabels().indexOf("Average"));
    EXPECT_EQ(grid.item(average, 0)->data(FigureCellDelegate::kUnitRole).toString(), "\u00B0C");
    EXPECT_EQ(grid.item(average, 1)->data(FigureCellDelegate::kUnitRole).toString(), "%RH");

    // No limits, no excursions: the list still shows its column titles whole.
    QHeaderView* titles = panel->excursions()->header();
    ASSERT_EQ(panel->excursions()->topLevelItemCount(), 0);
    const int margin = titles->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, titles);
    for (int column = 0; column < titles->count(); ++column) {
        const QString title = panel->excursions()->headerItem()->text(column);
        EXPECT_GE(titles->sectionSize(column),
                  QFontMetrics(titles->font()).horizontalAdvance(title) + 2 * margin)
            << title.toStdString();
    }
    // The room for the verdict is above the figures.
    EXPECT_GE(panel->verdictArea()->height(), 2 * QFontMetrics(panel->font()).lineSpacing());
    EXPECT_LT(panel->verdictArea()->geometry().bottom(), grid.geometry().top());
}

// Whether a line edit shows its text whole: the box scrolls its text (when it paints) to keep
// the cursor in sight, so the cursor at the end is as far from the cursor at the start as the
// text is wide only when the text fits.
bool showsWhole(QLineEdit& box, const QString& text) {
    auto cursorX = [&box](int position) {
        box.setCursorPosition(position);
        box.grab(); // a paint scrolls the text to the cursor
        return box.inputMethodQuery(Qt::ImCursorRectangle).toRect().center().x();
    };
    box.setText(text);
    const int start = cursorX(0);
    const int end = cursorX(int(text.size()));
    return end - start >= box.fontMetrics().horizontalAdvance(text) - 1;
}

TEST_P(SheetsAtScreenSizes, EnergyBoxShowsItsValueWhole) {
    showTab(2);
    QLineEdit& box = *m_window->analysis()->activationEnergyBox();
    EXPECT_TRUE(showsWhole(box, QStringLiteral("83.144")));
    // A larger window font (a larger layout scale) widens the box with it.
    QFont large = m_window->font();
    large.setPointSizeF(large.pointSizeF() * 2);
    m_window->setFont(large);
    QCoreApplication::processEvents();
    EXPECT_TRUE(showsWhole(box, QStringLiteral("83.144")));
    EXPECT_FALSE(showsWhole(box, QStringLiteral("83.144 83.144 83.144 83.144")));
}

INSTANTIATE_TEST_SUITE_P(Screens, SheetsAtScreenSizes,
                         ::testing::Values(ScreenSize{1366, 768}, ScreenSize{1920, 1080},
                                           ScreenSize{3840, 2160}),
                         screenName);

} // namespace
} // namespace korvalo::test
