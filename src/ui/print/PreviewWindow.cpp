/*
 * Builds the common frame of the preview windows: buttons, viewport, page canvas and vertical page
 * bar, with keys and wheel routed to that bar. The constructor places the controls at the design
 * positions it is given and takes the display copy of the user record. The first show event then
 * calls the derived class's activate(), where fillViewport() and placeVerticalBar() can fit the
 * controls to the real window size.
 */
#include "ui/print/PreviewWindow.h"

#include "core/analysis/Fahrenheit.h"
#include "core/print/PrintUnits.h"
#include "core/state/UserTypes.h"
#include "ui/print/PageCanvas.h"
#include "ui/print/PageScrollInput.h"
#include "ui/shell/ToolbarIcons.h"

#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QShowEvent>

#include <algorithm>

namespace korvalo {

namespace {

constexpr double kScrollBarInset = 80; // twips between the vertical bar and the viewport's edge
// An A4 sheet, 210 x 297 mm, in portrait.
constexpr double kPageWidthTwips = 210 * print::kTwipsPerMm;
constexpr double kPageHeightTwips = 297 * print::kTwipsPerMm;
constexpr double kWidthMarginTwips = 240;

// The 16 x 15 icon button with the tooltip "Print".
QPushButton* previewPrintButton(QWidget* parent) {
    auto* button = new QPushButton(parent);
    button->setObjectName(QStringLiteral("cmdPrint"));
    button->setIcon(toolbarIcon(QStringLiteral("prints")));
    button->setIconSize(QSize(16, 15));
    button->setToolTip(QStringLiteral("Print"));
    button->setAccessibleName(QStringLiteral("Print"));
    return button;
}

// Wide enough to show a portrait page's width beside the vertical bar, tall enough for the page
// below the viewport's top edge, as far as the screen allows.
QSize previewWindowSize(const QWidget& window, double viewportTopTwips, double scrollBarTwips) {
    const QRect screen =
        window.screen() ? window.screen()->availableGeometry() : QRect(0, 0, 1024, 768);
    const int width = twipsToPixelsX(window, kPageWidthTwips + scrollBarTwips +
                                                 2 * kScrollBarInset + kWidthMarginTwips);
    const int height = twipsToPixelsY(window, viewportTopTwips + kPageHeightTwips);
    // Each side is capped at nine tenths of the screen: the 1024 x 768 fallback allows at most 921
    // x 691 pixels.
    return {std::min(width, screen.width() * 9 / 10), std::min(height, screen.height() * 9 / 10)};
}

} // namespace

PreviewWindow::PreviewWindow(const AppServices& services, ChartSource chart, QWidget* parent,
                             const QString& name, const QString& title, const PreviewFrame& frame)
    : QDialog(parent), m_services(services), m_chart(std::move(chart)),
      m_shown(std::make_unique<analysis::DisplayRecord>(user())) {
    setObjectName(name);
    setWindowTitle(title);
    setModal(true);

    m_cmdPrint = previewPrintButton(this);
    m_command2 = new QPushButton(QStringLiteral("Quit"), this);
    m_command2->setObjectName(QStringLiteral("Command2"));
    m_picture2 = new QWidget(this);
    m_picture2->setObjectName(QStringLiteral("Picture2"));
    // A child of the viewport, as is the bar below, so a page larger than the viewport is clipped
    // to it.
    m_pic = new PageCanvas(m_picture2);
    m_pic->setObjectName(QStringLiteral("Pic"));
    m_vscroll = pagePositionBar(Qt::Vertical, m_picture2, "VScroll1");

    placeAtTwips(*m_cmdPrint, frame.printButton);
    placeAtTwips(*m_command2, frame.quitButton);
    placeAtTwips(*m_picture2, frame.viewport);
    placeAtTwips(*m_vscroll, frame.verticalBar);
    resize(previewWindowSize(*this, frame.viewport.top, frame.verticalBar.width));

    connect(m_command2, &QPushButton::clicked, this, &QDialog::close);

    // Starts without a horizontal bar; a preview that has one can add it through pageInput().
    m_pageInput = new PageScrollInput(m_vscroll, nullptr, this);
    // The window itself is watched as well as its controls. The bar is left out because it handles
    // its own keys and wheel, and watching it would take them away.
    for (QWidget* widget :
         {static_cast<QWidget*>(this), static_cast<QWidget*>(m_cmdPrint),
          static_cast<QWidget*>(m_command2), m_picture2, static_cast<QWidget*>(m_pic)})
        m_pageInput->watch(widget);
}

// Defined here because the unique_ptr needs the complete DisplayRecord type to delete it, and the
// header only declares that class.
PreviewWindow::~PreviewWindow() = default;

const UserRecord& PreviewWindow::shown() const {
    return m_shown->get();
}

void PreviewWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // activate() is pure virtual and cannot be called from the base constructor, so it waits for
    // the first show. The flag keeps a later show from repeating the layout.
    if (!m_activated) {
        m_activated = true;
        activate();
    }
}

void PreviewWindow::fillViewport() {
    m_picture2->setGeometry(0, m_picture2->y(), width(), height() - m_picture2->y());
}

// Measures from the viewport's current size, so call it after fillViewport() whenever both are
// needed. With a viewport 800 pixels wide, a bar of 17 and an inset of 5, the bar's left edge is
// at 778.
void PreviewWindow::placeVerticalBar(int top) {
    m_vscroll->setGeometry(m_picture2->width() - m_vscroll->width() - scrollBarInset(), top,
                           m_vscroll->width(), m_picture2->height() - top);
}

int PreviewWindow::scrollBarInset() const {
    return twipsToPixelsX(*this, kScrollBarInset);
}

} // namespace korvalo
