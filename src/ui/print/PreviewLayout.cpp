/*
 * Turns design positions in twips into widget geometry and builds the controls both previews use.
 * The dialogs call these helpers from their constructors, then refit the viewport and bars when
 * first shown. The helpers keep no state; the widgets they create belong to the parent passed in.
 */
#include "ui/print/PreviewLayout.h"

#include "core/print/PrintUnits.h"
#include "ui/print/PageCanvas.h"
#include "ui/shell/ToolbarIcons.h"

#include <QPushButton>
#include <QScreen>
#include <QScrollBar>

#include <algorithm>

namespace korvalo {

namespace {
constexpr double kPageWidthTwips = 210 * print::kTwipsPerMm;
constexpr double kPageHeightTwips = 297 * print::kTwipsPerMm;
constexpr double kWidthMarginTwips = 240;
} // namespace

void placeAtTwips(QWidget& widget, const TwipRect& r) {
    widget.setGeometry(twipsToPixelsX(widget, r.left), twipsToPixelsY(widget, r.top),
                       twipsToPixelsX(widget, r.width), twipsToPixelsY(widget, r.height));
}

QPushButton* previewPrintButton(QWidget* parent) {
    auto* button = new QPushButton(parent);
    button->setObjectName(QStringLiteral("cmdPrint"));
    button->setIcon(toolbarIcon(QStringLiteral("prints")));
    button->setIconSize(QSize(16, 15));
    button->setToolTip(QStringLiteral("Print"));
    return button;
}

QScrollBar* pagePositionBar(Qt::Orientation orientation, QWidget* parent, const char* name) {
    auto* bar = new QScrollBar(orientation, parent);
    bar->setObjectName(QString::fromLatin1(name));
    // Ten positions make nine steps, which is why the previews' scroll calculations divide by 9.
    bar->setRange(1, 10);
    bar->setPageStep(1);
    bar->setValue(1);
    return bar;
}

QSize previewWindowSize(const QWidget& window, double viewportTopTwips, double scrollBarTwips,
                        double scrollBarInsetTwips) {
    const QRect screen =
        window.screen() ? window.screen()->availableGeometry() : QRect(0, 0, 1024, 768);
    const int width = twipsToPixelsX(window, kPageWidthTwips + scrollBarTwips +
                                                 2 * scrollBarInsetTwips + kWidthMarginTwips);
    const int height = twipsToPixelsY(window, viewportTopTwips + kPageHeightTwips);
    // Caps the window at nine tenths of the available screen; the 1024 x 768 fallback gives at
    // most 921 x 691.
    return {std::min(width, screen.width() * 9 / 10), std::min(height, screen.height() * 9 / 10)};
}

} // namespace korvalo
