#pragma once

#include <QObject>

class QScrollBar;
class QWheelEvent;
class QWidget;

namespace korvalo {

// Lets a preview's page be scrolled from the keyboard and the wheel as its page-position bars
// scroll it: arrows, Page Up/Down and the wheel step a bar by its single or page step, Home and
// End go to its ends. Keys reach it from the widgets it watches; the bars' own keys are theirs.
class PageScrollInput : public QObject {
    Q_OBJECT
public:
    // horizontal may be nullptr (Left/Right and sideways wheel then do nothing).
    PageScrollInput(QScrollBar* vertical, QScrollBar* horizontal, QObject* parent);

    void setHorizontal(QScrollBar* horizontal) { m_horizontal = horizontal; }
    // Routes the widget's key presses and wheel turns to the bars.
    void watch(QWidget* widget);

    // True when the key moved (or was meant for) a bar.
    bool key(int key, Qt::KeyboardModifiers modifiers);
    void wheel(QWheelEvent* event);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    static void stepBy(QScrollBar* bar, int steps);

    QScrollBar* m_vertical;
    QScrollBar* m_horizontal;
    // Wheel angle not yet worth a step (high-resolution wheels and touchpads send less).
    int m_pendingX = 0;
    int m_pendingY = 0;
};

} // namespace korvalo
