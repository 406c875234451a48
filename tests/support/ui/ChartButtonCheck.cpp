/*
 * Checks push buttons by what they really paint: the button is rendered into a recorder, and the
 * recorded text and picture rectangles are compared with the style's contents box. The box check
 * for grown frames and the face check both hand over to expectWholeCaption for this. An ASSERT
 * ends only the function it stands in, so a caller carries on after a failed inner check.
 */
#include "support/ui/ChartButtonCheck.h"

#include "support/ui/TextLayoutCheck.h"
#include "ui/chart/ChartButton.h"

#include <QAccessible>
#include <QImage>
#include <QPushButton>
#include <QRect>
#include <QStyle>
#include <QStyleOptionButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace korvalo::test {

namespace {

struct Drawn {
    std::vector<RecordedText> texts;
    std::vector<QRectF> pictures;
};

// The recorder takes the button's size and resolution so that positions match the widget's own.
// Empty render flags leave out the window background and child widgets.
Drawn recordButton(QPushButton* button) {
    TextRecorder recorder(button->size(), button->logicalDpiX());
    button->render(&recorder, QPoint(), QRegion(), QWidget::RenderFlags());
    return {recorder.texts(), recorder.pictures()};
}

} // namespace

void expectWholeCaption(QPushButton* button) {
    // The style draws its frame from pictures too: the button's own picture is what is drawn
    // with it and not without it.
    const Drawn drawn = recordButton(button);
    // Icon and size are saved because the button is drawn once without its icon, then put back as
    // it was for the caller's later checks.
    const QIcon icon = button->icon();
    const QSize iconSize = button->iconSize();
    button->setIcon(QIcon());
    const Drawn bare = recordButton(button);
    button->setIcon(icon);
    button->setIconSize(iconSize);
    std::vector<QRectF> pictures;
    // Pictures are matched by exact rectangle: one found in both drawings belongs to the frame and
    // is dropped.
    for (const QRectF& picture : drawn.pictures)
        if (std::find(bare.pictures.begin(), bare.pictures.end(), picture) == bare.pictures.end())
            pictures.push_back(picture);

    // Inside the style's contents box, clear of its button margin at the sides.
    QStyleOptionButton option;
    option.initFrom(button);
    const double margin = button->style()->pixelMetric(QStyle::PM_ButtonMargin, &option, button);
    // With a margin of 6, each side moves in by 6 / 2 - 0.5 = 2.5 pixels, while top and bottom
    // move out by half a pixel.
    const QRectF contents =
        QRectF(button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button))
            .adjusted(margin / 2 - 0.5, -0.5, 0.5 - margin / 2, 0.5); // with rounding
    // This must stop the function, since front() below needs a recorded text. An elided caption
    // then fails the comparison with text().
    ASSERT_EQ(drawn.texts.size(), 1u);
    const QRectF caption = drawn.texts.front().rect;
    EXPECT_EQ(drawn.texts.front().text, button->text());
    EXPECT_TRUE(contents.contains(caption))
        << "caption at " << caption.left() << " .. " << caption.right() << " of " << contents.left()
        << " .. " << contents.right();
    for (const QRectF& picture : pictures) {
        EXPECT_TRUE(contents.contains(picture));
        // Shrinking the picture by half a pixel a side lets it touch the caption without counting
        // as an overlap.
        EXPECT_FALSE(picture.adjusted(0.5, 0.5, -0.5, -0.5).intersects(caption))
            << "picture at " << picture.left() << " .. " << picture.right();
    }
}

void expectChartButtonBox(QWidget* widget, const QRect& specified, bool grown) {
    auto* button = qobject_cast<ChartButton*>(widget);
    ASSERT_NE(button, nullptr);
    SCOPED_TRACE(button->objectName().toStdString());
    // At the specified size only the geometry is compared; picture and caption are measured in a
    // grown frame alone.
    if (!grown) {
        EXPECT_EQ(button->geometry(), specified);
        return;
    }
    EXPECT_EQ(button->pos(), specified.topLeft());
    EXPECT_EQ(button->height(), specified.height());
    EXPECT_GE(button->width(), specified.width());
    EXPECT_EQ(button->drawnIconSide(), button->iconSize().width()) << "the whole picture";
    expectWholeCaption(button);
}

void expectChartButton(QWidget* widget, const QString& caption, const QString& name) {
    auto* button = qobject_cast<QPushButton*>(widget);
    ASSERT_NE(button, nullptr) << name.toStdString();
    SCOPED_TRACE(button->objectName().toStdString());
    EXPECT_EQ(button->text(), caption);
    EXPECT_EQ(button->toolTip(), name);
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(button);
    ASSERT_NE(accessible, nullptr);
    EXPECT_EQ(accessible->text(QAccessible::Name), name);

    ASSERT_FALSE(button->icon().isNull());
    const QSize size = button->iconSize();
    EXPECT_GE(size.height(), 8);
    EXPECT_LT(size.height(), button->height()) << "the picture leaves room around it";
    expectWholeCaption(button);
    // Something is drawn: a good part of the picture is not transparent.
    const QImage picture = button->icon().pixmap(size).toImage();
    int inked = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            inked += qAlpha(picture.pixel(x, y)) > 128;
    // More than a fifth of the pixels must be over half opaque: a 16 by 16 picture needs at least
    // 52, as 256 / 5 gives 51.
    EXPECT_GT(inked, picture.width() * picture.height() / 5);
}

} // namespace korvalo::test
