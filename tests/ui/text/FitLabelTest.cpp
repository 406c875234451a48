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
        const text::FittedText fresh = text::fitText(label.text(), label.font(),
                                                     label.contentsRect().width() - indent, &label);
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

} // namespace
