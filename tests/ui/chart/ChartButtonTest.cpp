// The chart column's buttons: caption and picture share the button; the caption stays whole.
#include "ui/chart/ChartButton.h"

#include "core/history/ChartGeometry.h"
#include "support/ui/ChartButtonCheck.h"

#include <QDir>
#include <QFont>
#include <QPixmap>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>

using namespace korvalo;

namespace {

// At the chart's specified 26 px the picture gives way to the caption, in the desktop's usual
// sizes and in a large one; a button as wide as its face shows the picture at its own size.
TEST(ChartButton, TheCaptionIsWholeAndThePictureTakesWhatIsLeft) {
    struct Case {
        const char* caption;
        double points;
        bool specifiedSize; // else the face's width
    };
    const Case cases[] = {
        {"-", 8, true},  {"S", 9, true},   {"D", 10, true},  {"+", 12, true},
        {"D", 16, true}, {"D", 10, false}, {"S", 16, false},
    };
    const int specified = qRound(history::kChartFrame.buttonSize / 15);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.caption << " at " << c.points << " pt"
                                        << (c.specifiedSize ? "" : ", face width"));
        ChartButton button(QString::fromLatin1(c.caption));
        QFont font = button.font();
        font.setPointSizeF(c.points);
        button.setFont(font);
        button.setFace(QStringLiteral("limit"), QStringLiteral("Display Limit Set"));
        button.resize(specified, specified);
        if (!c.specifiedSize)
            button.resize(std::max(specified, button.faceWidth()), specified);
        test::expectWholeCaption(&button);
        if (!c.specifiedSize) {
            EXPECT_EQ(button.drawnIconSide(), button.iconSize().width()) << "room for all of it";
        }
        EXPECT_TRUE(button.drawnIconSide() == 0 || button.drawnIconSide() >= 8);
    }
}

} // namespace

namespace {

TEST(ChartButton, PictureForALook) {
    // For a look at the buttons at 26 px in several sizes: KORVALO_SCREENSHOT_DIR=/tmp/shots
    const QString folder = qEnvironmentVariable("KORVALO_SCREENSHOT_DIR");
    if (folder.isEmpty())
        GTEST_SKIP() << "no KORVALO_SCREENSHOT_DIR";
    QWidget row;
    int x = 4;
    for (const double points : {8.0, 9.0, 10.0, 12.0, 16.0}) {
        for (const char* caption : {"-", "+", "S", "D"}) {
            auto* button = new ChartButton(QString::fromLatin1(caption), &row);
            QFont font = button->font();
            font.setPointSizeF(points);
            button->setFont(font);
            button->setFace(QStringLiteral("limit"), QStringLiteral("Display Limit Set"));
            button->setGeometry(x, 4, 26, 26);
            x += 30;
        }
        x += 10;
    }
    row.resize(x, 34);
    row.show();
    const QPixmap picture = row.grab();
    EXPECT_TRUE(
        picture.scaled(picture.size() * 4).save(QDir(folder).filePath("chart-buttons.png")));
}

} // namespace
