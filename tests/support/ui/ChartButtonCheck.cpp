#include "support/ui/ChartButtonCheck.h"

#include <QAccessible>
#include <QImage>
#include <QPushButton>

#include <gtest/gtest.h>

namespace korvalo::test {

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
    // Something is drawn: a good part of the picture is not transparent.
    const QImage picture = button->icon().pixmap(size).toImage();
    int inked = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            inked += qAlpha(picture.pixel(x, y)) > 128;
    EXPECT_GT(inked, picture.width() * picture.height() / 5);
}

} // namespace korvalo::test
