/*
 * Logs windows as they are shown and hidden. logWindowsOf puts one WindowWatch on the application
 * object, where it sees events before their receivers do; it returns false on every path, so no
 * event is held back.
 */
#include "ui/shell/WindowLog.h"

#include "ui/shell/UiLogging.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMdiSubWindow>
#include <QWidget>

namespace korvalo {

namespace {

class WindowWatch final : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override {
        // A spontaneous hide or show is the window system's (minimised, restored).
        const bool opened = event->type() == QEvent::Show;
        if ((!opened && event->type() != QEvent::Hide) || event->spontaneous())
            return false;
        const auto* widget = qobject_cast<const QWidget*>(watched);
        if (!widget || !isWindow(*widget))
            return false;
        // A child window's class is that of the window it frames.
        const auto* frame = qobject_cast<const QMdiSubWindow*>(widget);
        // An empty frame is logged under its own class. The title below is the frame's in either
        // case.
        const QWidget* window = frame && frame->widget() ? frame->widget() : widget;
        qCDebug(uiLog, "window %s: %s \"%s\"", opened ? "opened" : "closed",
                window->metaObject()->className(), qUtf8Printable(widget->windowTitle()));
        return false;
    }

private:
    static bool isWindow(const QWidget& widget) {
        const Qt::WindowType type = widget.windowType();
        // Tool windows, popups and tooltips have other types and are not logged.
        return type == Qt::Window || type == Qt::Dialog || type == Qt::SubWindow;
    }
};

} // namespace

void logWindowsOf(QCoreApplication& app) {
    // The level is checked only here, so switching debug on later starts no log. The application
    // owns the watch.
    if (uiLog().isDebugEnabled())
        app.installEventFilter(new WindowWatch(&app));
}

} // namespace korvalo
