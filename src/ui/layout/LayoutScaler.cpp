#include "ui/layout/LayoutScaler.h"

#include <QEvent>
#include <QWidget>

#include <chrono>

namespace korvalo {

namespace {

// One frame at 60 Hz.
constexpr auto kFrameInterval = std::chrono::milliseconds{16};

} // namespace

LayoutScaler::LayoutScaler(QWidget& window, QSize designPixels, Relayout relayout)
    : LayoutScaler(
          window, [designPixels] { return designPixels; }, std::move(relayout)) {}

LayoutScaler::LayoutScaler(QWidget& window, DesignSize design, Relayout relayout)
    : QObject(&window), m_window(window), m_design(std::move(design)),
      m_relayout(std::move(relayout)) {
    m_frameTimer.setSingleShot(true);
    connect(&m_frameTimer, &QTimer::timeout, this, &LayoutScaler::relayoutNow);
    window.installEventFilter(this);
}

QSize LayoutScaler::wantedGrowth() const {
    const QSize extra = m_window.size() - m_design();
    return QSize(qMax(0, extra.width()), qMax(0, extra.height()));
}

void LayoutScaler::flush() {
    if (m_frameTimer.isActive()) {
        m_frameTimer.stop();
        relayoutNow();
    }
}

bool LayoutScaler::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &m_window && event->type() == QEvent::Resize)
        frameChanged();
    return QObject::eventFilter(watched, event);
}

void LayoutScaler::frameChanged() {
    if (wantedGrowth() == m_growth) {
        m_frameTimer.stop(); // back to the placed growth before its frame came
        return;
    }
    if (m_frameTimer.isActive())
        return;
    // The first change after a quiet spell is placed at once (next event loop pass); later
    // ones wait for the rest of the frame.
    auto wait = std::chrono::milliseconds{0};
    if (m_sinceLastRelayout.isValid()) {
        const auto elapsed = std::chrono::milliseconds{m_sinceLastRelayout.elapsed()};
        if (elapsed < kFrameInterval)
            wait = kFrameInterval - elapsed;
    }
    m_frameTimer.start(wait);
}

void LayoutScaler::relayoutNow() {
    const QSize wanted = wantedGrowth();
    if (wanted == m_growth)
        return;
    m_growth = wanted;
    m_sinceLastRelayout.start();
    ++m_relayouts;
    m_relayout(m_growth);
}

} // namespace korvalo
