#pragma once

#include <QPushButton>

namespace korvalo {

// A button of the chart's column (zoom, limits, time): its caption beside a picture drawn in
// code, a tooltip, and an accessible name that says what it does. The picture follows the
// button's height, wherever the window places it.
class ChartButton : public QPushButton {
    Q_OBJECT
public:
    ChartButton(const QString& caption, QWidget* parent = nullptr);

    // The picture (a toolbarIcon key), and what the tooltip and screen readers call it.
    void setFace(const QString& iconKey, const QString& name);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void fitIcon();
};

} // namespace korvalo
