#pragma once

#include <QPushButton>

class QStyleOptionButton;

namespace korvalo {

// A button of the chart's column (zoom, limits, time): its caption beside a picture drawn in
// code, a tooltip, and an accessible name that says what it does. The picture follows the
// button's height, wherever the window places it; where caption and picture do not both fit
// the button, the picture is drawn smaller, or left out, so that the caption is whole.
class ChartButton : public QPushButton {
    Q_OBJECT
public:
    ChartButton(const QString& caption, QWidget* parent = nullptr);

    // The picture (a toolbarIcon key), and what the tooltip and screen readers call it.
    void setFace(const QString& iconKey, const QString& name);

    // The side of the picture as it is drawn now, 0 when it is left out.
    int drawnIconSide() const;
    // The width that shows caption and picture whole, with the style's margins (narrower than
    // a push button's size hint, which keeps every captioned button 80 px wide).
    int faceWidth() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void fitIcon();
    QRect faceRoom(const QStyleOptionButton& option) const;
    int captionWidth(const QStyleOptionButton& option) const;
    int fittedIconSide(const QStyleOptionButton& option) const;
};

} // namespace korvalo
