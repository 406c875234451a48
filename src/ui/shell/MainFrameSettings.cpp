/*
 * Saves the main window's frame to an INI file and restores it at the next start. What
 * readMainFrame returns goes to applyOpeningFrame, which has openingFrame choose the rectangle for
 * the present screens; what currentMainFrame returns goes to writeMainFrame.
 */
#include "ui/shell/MainFrameSettings.h"

#include "core/shell/ConfigLocations.h"

#include <QDir>
#include <QGuiApplication>
#include <QMainWindow>
#include <QScreen>
#include <QSettings>

namespace korvalo {

namespace {
const QString kGroup = QStringLiteral("MainWindow");
// The order is that of QRect's arguments and of the values array in writeMainFrame; reader and
// writer both go by index.
const char* const kKeys[] = {"x", "y", "width", "height"};
} // namespace

QString defaultMainFrameFile() {
    return QDir(ConfigLocations::userConfigFolder()).filePath(QStringLiteral("window.conf"));
}

std::optional<MainFrame> readMainFrame(const QString& file) {
    if (file.isEmpty())
        return std::nullopt;
    QSettings settings(file, QSettings::IniFormat);
    settings.beginGroup(kGroup);
    int values[4] = {};
    for (int k = 0; k < 4; ++k) {
        bool ok = false;
        // A missing key fails the conversion just as text does, so one bad number drops the whole
        // frame instead of mixing it with zeros.
        values[k] = settings.value(QString::fromLatin1(kKeys[k])).toInt(&ok);
        if (!ok)
            return std::nullopt;
    }
    MainFrame frame{QRect(values[0], values[1], values[2], values[3]),
                    settings.value(QStringLiteral("maximized"), false).toBool()};
    // Needs a width and height of at least 1: a width of 0 is refused, while a negative x, as on a
    // screen to the left, passes.
    if (!frame.normal.isValid())
        return std::nullopt;
    return frame;
}

bool writeMainFrame(const QString& file, const MainFrame& frame) {
    if (file.isEmpty())
        return false;
    QSettings settings(file, QSettings::IniFormat);
    settings.beginGroup(kGroup);
    const int values[4] = {frame.normal.x(), frame.normal.y(), frame.normal.width(),
                           frame.normal.height()};
    for (int k = 0; k < 4; ++k)
        settings.setValue(QString::fromLatin1(kKeys[k]), values[k]);
    settings.setValue(QStringLiteral("maximized"), frame.maximized);
    settings.endGroup();
    // Writes the file now, so that status() can report a failed write; otherwise the writing would
    // wait until after the result was taken.
    settings.sync();
    return settings.status() == QSettings::NoError;
}

void applyOpeningFrame(QMainWindow& window, const std::optional<MainFrame>& saved) {
    QList<QRect> screens;
    for (const QScreen* screen : QGuiApplication::screens())
        screens << screen->availableGeometry();
    const QScreen* primary = QGuiApplication::primaryScreen();
    const QRect primaryArea = primary ? primary->availableGeometry() : QRect(0, 0, 1280, 800);
    const MainFrame frame = openingFrame(saved, screens, primaryArea);
    // The geometry without the window manager's frame, as currentMainFrame reads it back, so
    // that the window does not creep by its title bar from run to run.
    window.setGeometry(frame.normal);
    // Comes after setGeometry, so that the window has a normal size to return to when it is
    // restored.
    if (frame.maximized)
        window.setWindowState(window.windowState() | Qt::WindowMaximized);
}

MainFrame currentMainFrame(const QMainWindow& window) {
    QRect normal = window.geometry();
    // A maximised window's normal geometry is the one it returns to (none when it never had
    // another).
    if ((window.isMaximized() || window.isFullScreen()) && window.normalGeometry().isValid())
        normal = window.normalGeometry();
    // Full screen is not kept: such a window is saved with its normal geometry.
    return {normal, window.isMaximized()};
}

} // namespace korvalo
