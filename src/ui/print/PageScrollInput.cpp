/*
 * Turns key presses and wheel turns on the watched widgets into value changes of one or two scroll
 * bars. The event filter receives both kinds of event and hands them to key() or wheel(), which
 * move the bars through their values. Whatever redraws the page therefore needs to follow the bars
 * alone.
 */
#include "ui/print/PageScrollInput.h"

#include <QEvent>
#include <QKeyEvent>
#include <QScrollBar>
#include <QWheelEvent>
#include <QWidget>

namespace korvalo {

namespace {

// One notch of a common mouse wheel.
constexpr int kNotch = QWheelEvent::DefaultDeltasPerStep;

} // namespace

// The vertical bar is used without a null check and must exist; the horizontal one may be null.
// Neither is owned here.
PageScrollInput::PageScrollInput(QScrollBar* vertical, QScrollBar* horizontal, QObject* parent)
    : QObject(parent), m_vertical(vertical), m_horizontal(horizontal) {}

void PageScrollInput::watch(QWidget* widget) {
    widget->installEventFilter(this);
}

// QScrollBar clamps the value to its range, so stepping past an end stops there.
void PageScrollInput::stepBy(QScrollBar* bar, int steps) {
    if (bar && steps != 0)
        bar->setValue(bar->value() + steps);
}

bool PageScrollInput::key(int key, Qt::KeyboardModifiers modifiers) {
    // Combinations with Ctrl, Alt or Meta are left to shortcuts. Shift is not excluded.
    if (modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    switch (key) {
    case Qt::Key_Up:
        stepBy(m_vertical, -m_vertical->singleStep());
        return true;
    case Qt::Key_Down:
        stepBy(m_vertical, m_vertical->singleStep());
        return true;
    case Qt::Key_PageUp:
        stepBy(m_vertical, -m_vertical->pageStep());
        return true;
    case Qt::Key_PageDown:
        stepBy(m_vertical, m_vertical->pageStep());
        return true;
    case Qt::Key_Home:
        m_vertical->setValue(m_vertical->minimum());
        return true;
    case Qt::Key_End:
        m_vertical->setValue(m_vertical->maximum());
        return true;
    case Qt::Key_Left:
        // Without a horizontal bar the key is not consumed, so the watched widget still gets it.
        if (!m_horizontal)
            return false;
        stepBy(m_horizontal, -m_horizontal->singleStep());
        return true;
    case Qt::Key_Right:
        if (!m_horizontal)
            return false;
        stepBy(m_horizontal, m_horizontal->singleStep());
        return true;
    default:
        return false;
    }
}

void PageScrollInput::wheel(QWheelEvent* event) {
    QPoint angle = event->angleDelta();
    // Shift turns the wheel sideways, as in most viewers.
    if ((event->modifiers() & Qt::ShiftModifier) && angle.x() == 0)
        angle = QPoint(angle.y(), 0);
    // Small turns add up until they make a notch of 120. Three turns of +50 give 150: one step,
    // which lowers the bar's value, with 30 kept. The remainder keeps its sign, so turning back
    // first cancels it.
    m_pendingY += angle.y();
    m_pendingX += m_horizontal ? angle.x() : 0;
    // Turning the wheel away from the user shows what is further down, as a bar's arrow would.
    stepBy(m_vertical, -(m_pendingY / kNotch) * m_vertical->singleStep());
    m_pendingY %= kNotch;
    if (m_horizontal) {
        stepBy(m_horizontal, -(m_pendingX / kNotch) * m_horizontal->singleStep());
        m_pendingX %= kNotch;
    }
    event->accept();
}

// Wheel events are always consumed, even when no full step was reached; keys are consumed only if
// key() handled them.
bool PageScrollInput::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Wheel) {
        wheel(static_cast<QWheelEvent*>(event));
        return true;
    }
    if (event->type() == QEvent::KeyPress) {
        const auto* press = static_cast<QKeyEvent*>(event);
        return key(press->key(), press->modifiers());
    }
    return QObject::eventFilter(watched, event);
}

} // namespace korvalo
