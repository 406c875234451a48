// A sheet shares its width among its channel columns, wraps a title onto a second line before
// it cuts it, and a cut title carries its full text as tooltip.
#include "support/ui/SheetCheck.h"

#include "ui/sheet/HeaderLines.h"
#include "ui/sheet/SheetHeader.h"
#include "ui/sheet/SheetView.h"

#include <QApplication>
#include <QHelpEvent>
#include <QStandardItemModel>
#include <QTest>
#include <QToolTip>

#include <gtest/gtest.h>

using namespace korvalo::sheet;

namespace {

// The mark a cut line must end in: the single character U+2026, not three dots.
const QString kEllipsis = QStringLiteral("\u2026");

// The widths passed to headerLines are measured from the application font, not written as pixel
// counts, so the cases do not depend on which font the test machine has.
TEST(HeaderLines, OneLineThenTwoThenCut) {
    const QFont font = QApplication::font();
    const QFontMetrics metrics(font);
    const QString title = QStringLiteral("Cold Room Air Temperature(\u00B0C)");
    const int whole = metrics.horizontalAdvance(title);
    // Lower limit for the two-line case: a line narrower than its longest word could not hold that
    // word whole, and the title would be cut instead of wrapped.
    const int longestWord = metrics.horizontalAdvance(QStringLiteral("Temperature(\u00B0C)"));

    // A width of exactly the title's own advance still counts as fitting, so this pins the
    // boundary of the one-line case.
    const HeaderLines one = headerLines(title, font, whole, 2);
    EXPECT_EQ(one.lines, QStringList{title});
    EXPECT_FALSE(one.elided);

    // Wide enough for the longest word: two lines, broken between words, nothing lost.
    const HeaderLines two = headerLines(title, font, std::max(whole * 2 / 3, longestWord), 2);
    ASSERT_EQ(two.lines.size(), 2);
    EXPECT_FALSE(two.elided);
    // The break takes the place of the space it falls on, so joining with one space must give the
    // title back exactly.
    EXPECT_EQ(two.lines.join(' '), title);

    // Too narrow for two lines: the second ends in "…".
    const HeaderLines cut = headerLines(title, font, whole / 4, 2);
    ASSERT_EQ(cut.lines.size(), 2);
    EXPECT_TRUE(cut.elided);
    EXPECT_TRUE(cut.lines[1].endsWith(kEllipsis));
    // The ellipsis counts towards the width as well: the cut line must fit with it, not only
    // without it.
    for (const QString& line : cut.lines)
        EXPECT_LE(metrics.horizontalAdvance(line), whole / 4) << line.toStdString();

    // A CJK title has no spaces: it breaks between characters.
    const QString cjk = QStringLiteral("\u51B7\u85CF\u5BA4\u6E29\u5EA6\u63A2\u5934(\u00B0C)");
    const HeaderLines cjkLines = headerLines(cjk, font, metrics.horizontalAdvance(cjk) * 2 / 3, 2);
    ASSERT_EQ(cjkLines.lines.size(), 2);
    EXPECT_FALSE(cjkLines.elided);
    // No character is dropped at a break between CJK characters, so here the lines join with
    // nothing in between.
    EXPECT_EQ(cjkLines.lines.join(QString()), cjk);
}

// A real view over six columns. Number and Time get their width from a sample text; the four
// channel columns, 2 to 5, divide what is left.
class SheetViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_model.setColumnCount(6);
        m_model.setHorizontalHeaderLabels(
            {QStringLiteral("Number"), QStringLiteral("Time"),
             QStringLiteral("Cold Room Air Temperature(\u00B0C)"),
             QStringLiteral("Relative Humidity Near The Door(%RH)"),
             QStringLiteral("\u51B7\u85CF\u5BA4\u6E29\u5EA6\u63A2\u5934(\u00B0C)"),
             QStringLiteral("Evaporator Coil Probe(\u00B0C)")});
        const QStringList row = {QStringLiteral("30001"),    QStringLiteral("2007-03-05 14:07:30"),
                                 QStringLiteral("120.00"),   QStringLiteral("-40.00"),
                                 QStringLiteral("-1234.56"), QStringLiteral("7.00")};
        for (int r = 0; r < 3; ++r) {
            QList<QStandardItem*> items;
            for (int c = 0; c < row.size(); ++c) {
                auto* item = new QStandardItem(row[c]);
                if (c != 1)
                    item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
                items << item;
            }
            // The model takes ownership of the items with the row, so nothing here deletes them.
            m_model.appendRow(items);
        }
        m_view.setModel(&m_model);
        // The samples have the length of the real values, "00000" for "30001". The third argument
        // of the time column is a minimum in pixels, which the width test checks again as 133.
        m_view.setContentColumn(0, QStringLiteral("00000"));
        m_view.setContentColumn(1, QStringLiteral("0000-00-00 00:00:00"), 133);
    }
    // Fits the columns only once the window is exposed at its new size. A failing ASSERT returns
    // from this helper alone, so the calling test still runs on.
    void showAt(int width) {
        m_view.resize(width, 300);
        m_view.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_view));
        m_view.fitToWidth();
    }
    // Declared before the view and so destroyed after it, because the view keeps a pointer to it
    // from setModel().
    QStandardItemModel m_model;
    SheetView m_view;
};

TEST_F(SheetViewTest, TitlesAreWholeOrCutWithTheirTooltipAtEveryWidth) {
    // From a width that cuts at least one title, as the hover test relies on at 400, to one where
    // each title has a single line, as the header test expects at 2400.
    for (const int width : {400, 700, 1100, 2400}) {
        SCOPED_TRACE(width);
        showAt(width);
        const QStringList faults = korvalo::test::sheetFaults(m_view);
        EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
        EXPECT_GE(m_view.columnWidth(1), 133); // the designed time column is its floor
    }
}

TEST_F(SheetViewTest, HeaderGrowsToTwoLinesAndBack) {
    showAt(2400);
    const int oneLine = m_view.horizontalHeader()->height();
    for (int c = 0; c < m_model.columnCount(); ++c)
        EXPECT_EQ(m_view.sheetHeader()->linesOf(c).lines.size(), 1) << c;
    showAt(700);
    const int twoLines = m_view.horizontalHeader()->height();
    // The second line must add a full line spacing, with one pixel of tolerance.
    EXPECT_GE(twoLines - oneLine, QFontMetrics(m_view.font()).lineSpacing() - 1);
    showAt(2400);
    EXPECT_EQ(m_view.horizontalHeader()->height(), oneLine);
}

TEST_F(SheetViewTest, ChannelColumnsShareTheWidthAndAFontWidensTheFixedOnes) {
    showAt(1200);
    const int time = m_view.columnWidth(1);
    // One pixel of difference is allowed because a width need not divide by four: 1002 px would
    // give two columns of 250 and two of 251.
    for (int c = 3; c < m_model.columnCount(); ++c)
        EXPECT_NEAR(m_view.columnWidth(c), m_view.columnWidth(2), 1) << c;
    QFont large = m_view.font();
    large.setPointSizeF(large.pointSizeF() * 2.5);
    // No fitToWidth() follows, so the view has to measure its columns and rows again by itself
    // when the font changes.
    m_view.setFont(large);
    EXPECT_GT(m_view.columnWidth(1), time);
    EXPECT_GE(m_view.rowHeight(0), QFontMetrics(large).height());
    const QStringList faults = korvalo::test::sheetFaults(m_view);
    EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
}

TEST_F(SheetViewTest, HoverOnACutTitleShowsItWhole) {
    showAt(400);
    SheetHeader* header = m_view.sheetHeader();
    int cut = -1;
    for (int c = 0; c < m_model.columnCount() && cut < 0; ++c)
        if (header->linesOf(c).elided)
            cut = c;
    ASSERT_GE(cut, 0) << "no title cut at 400 px";
    // The middle of the cut section in viewport coordinates, the system in which the header
    // receives its help events.
    const QPoint inside(header->sectionViewportPosition(cut) + header->sectionSize(cut) / 2,
                        header->height() / 2);
    // Sending the event directly to the viewport avoids moving the mouse and waiting for the hover
    // delay.
    QHelpEvent help(QEvent::ToolTip, inside, header->viewport()->mapToGlobal(inside));
    QApplication::sendEvent(header->viewport(), &help);
    EXPECT_EQ(QToolTip::text(), m_model.headerData(cut, Qt::Horizontal).toString());
    EXPECT_TRUE(header->toolTipOf(0).isEmpty()); // "Number" is whole: no tooltip
}

} // namespace
