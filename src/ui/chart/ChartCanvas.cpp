/*
 * Draws the chart, or a note when there is none, and turns mouse and keyboard input into signals
 * without moving the cursor or the window itself. Positions leave the canvas in twips, converted
 * by twipsPerPixel, which also scales the painter, so input and drawing agree at any layout scale.
 * A drag runs from press to release while m_dragStart holds its start in pixels, and the rubber
 * band follows it in between.
 */
#include "ui/chart/ChartCanvas.h"

#include "core/history/ChartGeometry.h"
#include "render/chart/ChartPainter.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QRubberBand>

#include <algorithm>
#include <cmath>

namespace korvalo {

ChartCanvas::ChartCanvas(QWidget* parent) : QWidget(parent) {
    // Qt does not clear the widget before painting, so each path through paintEvent has to cover
    // the whole area.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setBackgroundRole(QPalette::Base);
    // The chart is operated from the keyboard too; a click gives it focus.
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(tr("Chart"));
}

// Only the pointer is kept, so the table must live until another one or nullptr is set. The
// repaint is asked for even when the pointer is the same, which lets a caller show a table whose
// contents changed.
void ChartCanvas::setPicture(const chart::PointTable* points) {
    m_points = points;
    update();
}

void ChartCanvas::setLimitLines(std::vector<history::LimitLine> lines) {
    m_limits = std::move(lines);
    update();
}

void ChartCanvas::setEmptyHint(const QString& hint) {
    if (hint == m_emptyHint)
        return;
    m_emptyHint = hint;
    update();
}

void ChartCanvas::setLayoutScale(double scale) {
    m_layoutScale = scale;
    update();
}

// With 1440 twips to the inch, 96 dpi and scale 1 give 15 twips per pixel, and scale 2 gives 7.5.
// The scale must be above zero.
double ChartCanvas::twipsPerPixel() const {
    return history::kTwipsPerInch / (logicalDpiX() * m_layoutScale);
}

QSizeF ChartCanvas::sizeInTwips() const {
    return QSizeF(width() * twipsPerPixel(), height() * twipsPerPixel());
}

void ChartCanvas::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QColor background = palette().color(QPalette::Base);
    if (!m_points) {
        painter.fillRect(rect(), background);
        if (!m_emptyHint.isEmpty()) {
            painter.setPen(palette().color(QPalette::PlaceholderText));
            painter.setFont(font());
            // A margin of a line's height all round, so a narrow plot wraps the note.
            const int margin = fontMetrics().height();
            painter.drawText(rect().adjusted(margin, margin, -margin, -margin),
                             Qt::AlignCenter | Qt::TextWordWrap, m_emptyHint);
        }
        return;
    }
    // From here on the painter's units are twips; the note above is laid out in pixels and so is
    // drawn without this scaling.
    painter.scale(1.0 / twipsPerPixel(), 1.0 / twipsPerPixel());
    chart::ChartPicture picture;
    picture.plot = sizeInTwips();
    picture.points = m_points;
    picture.background = background;
    picture.limits = m_limits;
    chart::draw(painter, picture);
}

void ChartCanvas::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Left:
        emit cursorStepRequested(-1);
        break;
    case Qt::Key_Right:
        emit cursorStepRequested(1);
        break;
    case Qt::Key_PageUp:
        emit windowStepRequested(-1);
        break;
    case Qt::Key_PageDown:
        emit windowStepRequested(1);
        break;
    case Qt::Key_Home:
        emit windowEndRequested(false);
        break;
    case Qt::Key_End:
        emit windowEndRequested(true);
        break;
    case Qt::Key_Plus:
    // On many keyboards "+" is Shift and "=", so accepting "=" lets the same key zoom in without
    // Shift.
    case Qt::Key_Equal:
        emit zoomRequested(true);
        break;
    case Qt::Key_Minus:
        emit zoomRequested(false);
        break;
    default:
        // Keys the chart does not use go to the base class, which passes them on to the parent;
        // the return skips the accept below.
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
}

void ChartCanvas::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && (event->modifiers() & Qt::ShiftModifier) && m_points) {
        m_dragStart = event->position().x();
        // The band is made on the first drag and then reused; as a child of the canvas it is
        // deleted with it.
        if (!m_dragBand)
            m_dragBand = new QRubberBand(QRubberBand::Rectangle, this);
        m_dragBand->setGeometry(qRound(*m_dragStart), 0, 1, height());
        m_dragBand->show();
        event->accept();
        return;
    }
    emit pressed(event->position().x() * twipsPerPixel());
    QWidget::mousePressEvent(event);
}

void ChartCanvas::mouseMoveEvent(QMouseEvent* event) {
    if (!m_dragStart) {
        QWidget::mouseMoveEvent(event);
        return;
    }
    // While the button is held, moves outside the canvas arrive too. In a canvas 400 pixels wide
    // an x of 430 counts as 400, and a negative one as 0.
    const double x = std::clamp(event->position().x(), 0.0, double(width()));
    const int left = qRound(std::min(*m_dragStart, x));
    m_dragBand->setGeometry(left, 0, std::max(1, qRound(std::max(*m_dragStart, x)) - left),
                            height());
    event->accept();
}

void ChartCanvas::mouseReleaseEvent(QMouseEvent* event) {
    // Releasing another button during a drag leaves the drag running.
    if (!m_dragStart || event->button() != Qt::LeftButton) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    const double start = *m_dragStart;
    const double end = std::clamp(event->position().x(), 0.0, double(width()));
    // The drag is over before any signal goes out, so a slot that leads back here finds none
    // running; the start was copied first.
    m_dragStart.reset();
    m_dragBand->hide();
    event->accept();
    // A Shift-click that hardly moved marks no span.
    if (std::abs(end - start) < 3.0)
        return;
    // Dragging leftwards gives the same span: from pixel 300 to 100 at 15 twips per pixel reports
    // 1500 and 4500.
    emit spanDragged(std::min(start, end) * twipsPerPixel(),
                     std::max(start, end) * twipsPerPixel());
}

} // namespace korvalo
