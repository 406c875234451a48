#pragma once

#include <QString>

class QWidget;

namespace korvalo::test {

// Checks a chart button's face: its caption as text, a picture drawn beside it that fits its
// height, and the tooltip and accessible name `name`.
void expectChartButton(QWidget* button, const QString& caption, const QString& name);

} // namespace korvalo::test
