#pragma once

#include <QString>

class QPushButton;
class QRect;
class QWidget;

namespace korvalo::test {

// Checks a chart button's face: its caption as text, a picture drawn beside it that fits its
// height, and the tooltip and accessible name `name`.
void expectChartButton(QWidget* button, const QString& caption, const QString& name);

// Measured as the button draws itself: its caption is whole inside the style's contents box
// less its button margin, and a picture, where one is drawn, stays inside it beside the caption.
void expectWholeCaption(QPushButton* button);

// A chart button's box: the specified one at the specified frame size; in a grown frame
// (`grown`) the same top left and height, wide enough for its whole picture and caption.
void expectChartButtonBox(QWidget* button, const QRect& specified, bool grown);

} // namespace korvalo::test
