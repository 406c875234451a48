/*
 * Chooses the main window's opening frame: the saved one if enough of it can still be seen, else a
 * centred share of the primary screen.
 */
#include "core/shell/MainFrame.h"

#include <cmath>

namespace korvalo {

QRect firstFrame(const QRect& available) {
    const QSize size(static_cast<int>(std::lround(available.width() * kFirstFrameShare)),
                     static_cast<int>(std::lround(available.height() * kFirstFrameShare)));
    QRect frame(QPoint(0, 0), size);
    frame.moveCenter(available.center());
    return frame;
}

MainFrame openingFrame(const std::optional<MainFrame>& saved, const QList<QRect>& screens,
                       const QRect& primary) {
    if (saved && saved->normal.isValid()) {
        for (const QRect& screen : screens) {
            // The first screen in list order that shows enough wins, even if a later one shows
            // more.
            const QRect seen = screen.intersected(saved->normal);
            if (seen.width() < kFrameMinVisible || seen.height() < kFrameMinVisible)
                continue;
            MainFrame frame = *saved;
            // Only the size is limited; the saved top left corner stays.
            frame.normal.setSize(frame.normal.size().boundedTo(screen.size()));
            return frame;
        }
    }
    return {firstFrame(primary), saved && saved->maximized};
}

} // namespace korvalo
