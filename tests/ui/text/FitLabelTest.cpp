#include "ui/text/FitLabel.h"

#include "render/text/TextFit.h"

#include <QFont>

#include <gtest/gtest.h>

using namespace korvalo;

namespace {

// What the label draws must follow every change of what it is asked to fit, though it keeps
// its last fit between paints: each case changes one input and compares with a fresh fit.
TEST(FitLabel, TheFitFollowsTextWidthAndFont) {
    FitLabel label;
    QFont font = label.font();
    font.setPointSizeF(8);
    label.setFont(font);
    label.setText(QStringLiteral("Channel 1 C"));
    label.resize(400, 20);
    // The box is the label's contents less its indent.
    auto expectFresh = [&](const char* step, int indent = 0) {
        SCOPED_TRACE(step);
        const text::FittedText fresh =
            text::fitText(label.text(), label.font(), label.contentsRect().width() - indent, &label,
                          text::kScreenFitFloorPoints);
        const text::FittedText kept = label.fitted();
        EXPECT_EQ(kept.shown, fresh.shown);
        EXPECT_EQ(kept.font, fresh.font);
        EXPECT_DOUBLE_EQ(kept.width, fresh.width);
        EXPECT_EQ(kept.elided, fresh.elided);
        EXPECT_EQ(kept.shrunk, fresh.shrunk);
        return kept;
    };
    EXPECT_FALSE(expectFresh("fits").changed());

    label.setText(QStringLiteral("A channel name far too long for a box of this width"));
    label.resize(60, 20);
    EXPECT_TRUE(expectFresh("longer text, narrower box").elided);

    label.resize(1000, 20);
    EXPECT_FALSE(expectFresh("wider box").changed());

    font.setPointSizeF(40);
    label.setFont(font);
    EXPECT_TRUE(expectFresh("larger font").changed());

    label.setText(QString());
    EXPECT_TRUE(expectFresh("no text").shown.isEmpty());

    label.setText(QStringLiteral("120.00"));
    label.setIndent(30);
    label.setAlignment(Qt::AlignRight);
    label.resize(60, 20);
    EXPECT_TRUE(expectFresh("indent takes room", 30).changed());
}

// On screen the rule stops at 8 pt whatever the label's size: a text that does not fit there is
// cut with "…" and keeps its whole text as tool tip and accessible name.
TEST(FitLabel, NoTextIsDrawnBelowEightPoints) {
    const QString text = QStringLiteral("Cold Room Air Temperature %RH");
    struct Case {
        const char* name;
        double basePoints;
        double roomAt; // the box as a share of the text's width at the base size
        bool shrunk;
        bool elided;
    };
    const Case cases[] = {
        {"fits at 8 pt", 8, 1.1, false, false},
        {"8 pt does not shrink, it is cut", 8, 0.9, false, true},
        {"12 pt shrinks to fit", 12, 0.8, true, false},
        {"12 pt stops at 8 pt, then is cut", 12, 0.4, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FitLabel label;
        label.setAccessibleRole(QStringLiteral("Legend"));
        QFont font = label.font();
        font.setPointSizeF(c.basePoints);
        label.setFont(font);
        label.setText(text);
        const int full = label.fontMetrics().horizontalAdvance(text);
        label.resize(qRound(full * c.roomAt), 20);
        const text::FittedText fit = label.fitted();
        EXPECT_GE(fit.font.pointSizeF(), text::kScreenFitFloorPoints);
        EXPECT_EQ(fit.shrunk, c.shrunk);
        EXPECT_EQ(fit.elided, c.elided);
        if (c.elided) {
            EXPECT_TRUE(fit.shown.endsWith(QChar(0x2026))) << fit.shown.toStdString();
        }
        EXPECT_EQ(label.accessibleText(), QStringLiteral("Legend: ") + text);
        label.grab(); // paints: a changed text carries the whole text as its tool tip
        EXPECT_EQ(label.toolTip(), fit.changed() ? text : QString());
    }
}

} // namespace
