#include "ui/chart/ChartFrame.h"

#include "render/chart/ChartPainter.h"
#include "ui/chart/ChartButton.h"
#include "ui/chart/ChartCanvas.h"
#include "ui/shell/ControlNames.h"
#include "ui/text/FitLabel.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QtMath>

namespace korvalo {

using history::kScaleLabelsPerChannel;
using history::scaleLabelIndex;

namespace {

// Slots 0 and 3 stand left of a canvas edge and read towards it; slots 1 and 2 right of one.
// Scale texts keep this far (twips) from the canvas edge they stand at. Slot 1's labels start
// 45 twips inside the canvas, so theirs is larger; it leaves "120.00" its whole 8 pt.
constexpr double kScaleIndent = 45;
constexpr double kRightScaleIndent = 60;

// A title keeps this far (twips) from the next title of its line, so the two do not read as one.
constexpr double kTitleGap = 60;

bool scaleReadsLeftToRight(int slot) {
    return slot == 1 || slot == 2;
}

} // namespace

ChartFrame::ChartFrame(QWidget& surface, const chart::ChartFrameGeometry& geometry,
                       double originTop, const ChartFrameStyle& style)
    : m_surface(surface), m_geometry(geometry), m_mapper(surface.logicalDpiX(), 1.0),
      m_originTopPixels(m_mapper.px(originTop)) {
    m_legendValueRole = QString::fromLatin1(style.legendValueRole);
    build(style);
    place();
}

void ChartFrame::relayout(const layout::TwipMapper& mapper, int originTopPixels) {
    m_mapper = mapper;
    m_originTopPixels = originTopPixels;
    place();
}

int ChartFrame::px(double twips) const {
    return m_mapper.px(twips);
}

QRect ChartFrame::surfaceRect(const chart::TwipRect& r) const {
    return canvasRect(r).translated(0, -m_originTopPixels);
}

QRect ChartFrame::canvasRect(const chart::TwipRect& r) const {
    return m_mapper.rect(r.left, r.top, r.width, r.height);
}

QLabel* ChartFrame::makeLabel(QWidget* parent, const QString& name, Qt::Alignment alignment) {
    auto* label = new FitLabel(parent);
    label->setObjectName(name);
    label->setAlignment(alignment | Qt::AlignVCenter);
    // Labels on the canvas let clicks through to it.
    if (qobject_cast<ChartCanvas*>(parent))
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

void ChartFrame::build(const ChartFrameStyle& style) {
    m_canvas = new ChartCanvas(&m_surface);
    m_canvas->setObjectName(QStringLiteral("Pic1"));

    m_cursorLine = new QFrame(m_canvas);
    m_cursorLine->setObjectName(QStringLiteral("Line2"));
    m_cursorLine->setAutoFillBackground(true);
    m_cursorLine->setBackgroundRole(QPalette::Window); // not the canvas's Base it would inherit
    QPalette cursorPalette = m_cursorLine->palette();
    cursorPalette.setColor(QPalette::Window, Qt::black);
    m_cursorLine->setPalette(cursorPalette);
    m_cursorLine->setAttribute(Qt::WA_TransparentForMouseEvents);

    m_cursorTime = makeLabel(m_canvas, QStringLiteral("Label5"), Qt::AlignLeft);

    for (int slot = 0; slot < kUsedChannels; ++slot) {
        QWidget* parent = slot >= 2 ? static_cast<QWidget*>(m_canvas) : &m_surface;
        const Qt::Alignment alignment =
            scaleReadsLeftToRight(slot) ? Qt::AlignLeft : Qt::AlignRight;
        for (int position = 0; position < kScaleLabelsPerChannel; ++position) {
            const int index = scaleLabelIndex(slot, position);
            m_scaleLabels[index] = makeLabel(parent, indexed("Label4", index), alignment);
            // A curve passing under a number inside the plot does not cross its digits.
            static_cast<FitLabel*>(m_scaleLabels[index])->setBackingPlot(m_canvas);
        }
    }

    auto channelText = [&](int index) {
        return makeLabel(&m_surface, indexed("Label3", index), Qt::AlignLeft);
    };
    for (int k = 0; k < 4; ++k) {
        m_channelLabels[k] = channelText(k);
        m_channelLabels[k + 4] = channelText(k + 4);
        m_channelLabels[k + 8] = makeLabel(&m_surface, indexed("Label3", k + 8), Qt::AlignLeft);

        auto* line = new QFrame(&m_surface);
        line->setObjectName(indexed("Line1", k));
        line->setAutoFillBackground(true);
        QPalette palette = line->palette();
        palette.setColor(QPalette::Window, chart::channelColour(k));
        line->setPalette(palette);
        m_legendLines[k] = line;
    }

    m_firstTime = makeLabel(&m_surface, QString::fromLatin1(style.firstTimeName), Qt::AlignLeft);
    m_lastTime = makeLabel(&m_surface, QString::fromLatin1(style.lastTimeName), Qt::AlignLeft);

    m_slider = new QSlider(Qt::Horizontal, &m_surface);
    m_slider->setObjectName(QStringLiteral("Slider1"));
    m_slider->setAccessibleName(QStringLiteral("Time window"));
    m_slider->setSingleStep(1);
    m_slider->setPageStep(5);
    // Tracking on: the chart follows the thumb while it is dragged.
    m_slider->setTracking(true);

    const char* zoomTexts[2] = {"-", "+"};
    const char* zoomNames[2] = {"Zoom out", "Zoom in"};
    const char* zoomIcons[2] = {"out", "in"};
    for (int index = 0; index < 2; ++index) {
        ChartButton* button =
            addButton(indexed("cmd", index), QString::fromLatin1(zoomTexts[index]),
                      m_geometry.zoomButtonTop[index]);
        button->setFace(QString::fromLatin1(zoomIcons[index]),
                        QString::fromLatin1(zoomNames[index]));
        m_zoomButtons[index] = button;
    }
    static_cast<FitLabel*>(m_cursorTime)->setAccessibleRole(QStringLiteral("Cursor time"));
    static_cast<FitLabel*>(m_firstTime)->setAccessibleRole(QStringLiteral("Window start"));
    static_cast<FitLabel*>(m_lastTime)->setAccessibleRole(QStringLiteral("Window end"));
}

ChartButton* ChartFrame::addButton(const QString& name, const QString& text, double top) {
    auto* button = new ChartButton(text, &m_surface);
    button->setObjectName(name);
    m_extraButtons.emplace_back(button, top);
    button->setGeometry(
        surfaceRect({m_geometry.buttonLeft, top, m_geometry.buttonSize, m_geometry.buttonSize}));
    button->setAutoDefault(false);
    button->setFocusPolicy(Qt::TabFocus);
    return button;
}

void ChartFrame::place() {
    const chart::ChartFrameGeometry& g = m_geometry;
    m_canvas->setLayoutScale(m_mapper.scale());
    m_canvas->setGeometry(surfaceRect(g.canvas));
    // The cursor line stays a thin line: a pixel per step of the scale, where it stands now.
    m_cursorLine->setGeometry(m_cursorLine->x(), 0, qMax(1, qRound(m_mapper.scale())),
                              px(g.cursorLineLength));
    m_cursorTime->setGeometry(canvasRect(g.cursorTime));

    for (int slot = 0; slot < kUsedChannels; ++slot) {
        const bool inside = slot >= 2;
        for (int position = 0; position < kScaleLabelsPerChannel; ++position) {
            QLabel* label = m_scaleLabels[scaleLabelIndex(slot, position)];
            const double top =
                g.scaleLabelTop(inside ? g.innerScaleTop : g.outerScaleTop, position);
            if (inside)
                label->setGeometry(
                    canvasRect({g.scaleLeft[slot], top, g.scaleLabelWidth + g.innerScaleExtraWidth,
                                g.scaleLabelHeight}));
            else
                label->setGeometry(
                    surfaceRect({g.scaleLeft[slot], top, g.scaleLabelWidth, g.scaleLabelHeight}));
            // Keep the texts of neighbouring scales apart at the canvas edges.
            label->setIndent(slot == 1 ? px(kRightScaleIndent) : px(kScaleIndent));
        }
    }

    for (int k = 0; k < 4; ++k) {
        m_channelLabels[k + 4]->setGeometry(
            surfaceRect({g.legendLeft, g.legendTextTop[k], g.legendTextWidth, g.legendTextHeight}));
        m_channelLabels[k + 8]->setGeometry(surfaceRect(
            {g.legendLeft, g.legendValueTop[k], g.legendTextWidth, g.legendTextHeight}));
        const double width = g.legendRight - g.legendLeft;
        if (g.legendLinePixels > 0) {
            const QRect centre = surfaceRect({g.legendLeft, g.legendLineY[k], width, 0});
            const int thickness = qMax(1, qRound(g.legendLinePixels * m_mapper.scale()));
            m_legendLines[k]->setGeometry(centre.left(), centre.top() - thickness / 2,
                                          centre.width(), thickness);
        } else {
            m_legendLines[k]->setGeometry(
                surfaceRect({g.legendLeft, g.legendLineY[k] - g.legendLineTwips / 2, width,
                             g.legendLineTwips}));
        }
    }

    m_firstTime->setGeometry(
        surfaceRect({g.windowTimeLeft[0], g.windowTimeTop, g.windowTimeWidth, g.windowTimeHeight}));
    m_lastTime->setGeometry(
        surfaceRect({g.windowTimeLeft[1], g.windowTimeTop, g.windowTimeWidth, g.windowTimeHeight}));
    m_slider->setGeometry(surfaceRect(g.slider));
    for (int index = 0; index < 2; ++index)
        m_zoomButtons[index]->setGeometry(
            surfaceRect({g.buttonLeft, g.zoomButtonTop[index], g.buttonSize, g.buttonSize}));
    for (const auto& [button, top] : m_extraButtons)
        button->setGeometry(surfaceRect({g.buttonLeft, top, g.buttonSize, g.buttonSize}));
    placeTitles();
}

void ChartFrame::describeChart(const QStringList& readout) {
    QStringList channels;
    for (int slot = 0; slot < qMin(m_shownChannels, 4); ++slot)
        channels << m_channelLabels[slot]->text();
    QString description =
        QStringLiteral("Window from %1 to %2; channels: %3")
            .arg(m_firstTime->text(), m_lastTime->text(), channels.join(QStringLiteral(", ")));
    if (!m_cursorTime->text().isEmpty())
        description += QStringLiteral("; cursor at %1").arg(m_cursorTime->text());
    QStringList values;
    for (const QString& value : readout)
        if (!value.isEmpty())
            values << value;
    if (!values.isEmpty())
        description += QStringLiteral(": ") + values.join(QStringLiteral(", "));
    m_canvas->setAccessibleDescription(description);
}

void ChartFrame::setScaleText(int index, const QString& text) {
    m_scaleLabels[index]->setText(text);
}

std::vector<QRectF> ChartFrame::canvasScaleTexts() const {
    std::vector<QRectF> texts;
    for (QLabel* scale : m_scaleLabels) {
        if (scale->parentWidget() != m_canvas || !scale->isVisibleTo(m_canvas))
            continue;
        const QRectF text = static_cast<FitLabel*>(scale)->drawnTextRect();
        if (!text.isEmpty())
            texts.push_back(text.translated(scale->pos()));
    }
    return texts;
}

void ChartFrame::placeCursorReadout(int left, const std::vector<QLabel*>& above) {
    // The readout's texts at its specified place, relative to the time label's top left.
    const int specifiedTop = canvasRect(m_geometry.cursorTime).top();
    std::vector<QRectF> readout;
    auto addText = [&](QLabel* label, int top) {
        const QRectF text = static_cast<FitLabel*>(label)->drawnTextRect();
        if (!text.isEmpty())
            readout.push_back(text.translated(0, top - specifiedTop));
    };
    addText(m_cursorTime, specifiedTop);
    for (QLabel* label : above)
        addText(label, label->y() - m_cursorTime->y() + specifiedTop);

    // The time keeps its anchoring, but its last digit stays on the canvas.
    double rightmost = 0;
    for (const QRectF& text : readout)
        rightmost = qMax(rightmost, text.right());
    if (!readout.empty())
        left = qMin(left, qFloor(m_canvas->width() - rightmost));
    left = qMax(left, 0);

    // Where the readout would cover a scale label in the canvas it moves, the least distance
    // that clears every one of them: up, or sideways towards the canvas's middle.
    const std::vector<QRectF> obstacles = canvasScaleTexts();
    auto collides = [&](QPointF offset) {
        for (const QRectF& text : readout)
            for (const QRectF& obstacle : obstacles)
                if (text.translated(offset).intersects(obstacle))
                    return true;
        return false;
    };
    const QPointF origin(left, specifiedTop);
    QPointF best = origin;
    if (collides(origin)) {
        const bool leftHalf = left < m_canvas->width() / 2;
        const QPointF up(0, -1), side(leftHalf ? 1 : -1, 0);
        double bestDistance = -1;
        for (QPointF step : {up, side}) {
            for (int d = 1; d < m_canvas->height(); ++d) {
                const QPointF candidate = origin + step * d;
                if (candidate.y() < 0 || candidate.x() < 0 ||
                    candidate.x() + rightmost >= m_canvas->width())
                    break;
                if (!collides(candidate)) {
                    if (bestDistance < 0 || d < bestDistance) {
                        bestDistance = d;
                        best = candidate;
                    }
                    break;
                }
            }
        }
    }
    const QPoint target = best.toPoint();
    const int shift = target.y() - m_cursorTime->y();
    m_cursorTime->move(target);
    for (QLabel* label : above)
        label->move(target.x(), label->y() + shift);
}

void ChartFrame::placeTitles() {
    const chart::ChartFrameGeometry& g = m_geometry;
    auto placeTitle = [&](int slot, double top, int right) {
        const QRect r = surfaceRect({g.titleLeft[slot], top, g.titleWidth, g.titleHeight});
        m_channelLabels[slot]->setGeometry(r.left(), r.top(),
                                           g.titleWidth > 0 ? r.width() : qMax(0, right - r.left()),
                                           r.height());
    };
    // Each title's room on its line: to the next shown title, or to the surface's edge.
    auto placeLine = [&](const std::vector<int>& line, double top) {
        for (int slot : line) {
            // The surface may not be laid out yet; it is at least its minimum size.
            int right = qMax(m_surface.width(), m_surface.minimumWidth());
            for (int other : line)
                if (other != slot && g.titleLeft[other] > g.titleLeft[slot])
                    right = qMin(right, px(g.titleLeft[other] - kTitleGap));
            placeTitle(slot, top, right);
        }
    };
    std::vector<int> shown;
    for (int slot = 0; slot < qMin(m_shownChannels, 4); ++slot)
        shown.push_back(slot);
    placeLine(shown, g.titleTop);
    if (g.titleWidth > 0 || g.titleSecondTop < 0)
        return;
    bool cut = false;
    for (int slot : shown) {
        const auto* title = static_cast<FitLabel*>(m_channelLabels[slot]);
        cut = cut || title->fitted().elided;
    }
    if (!cut)
        return;
    std::vector<int> first, second;
    for (int slot : shown)
        (slot >= 2 ? second : first).push_back(slot);
    placeLine(first, g.titleTop);
    placeLine(second, g.titleSecondTop);
}

void ChartFrame::showChannels(int count) {
    m_shownChannels = count;
    for (int k = 0; k < kUsedChannels; ++k) {
        const bool shown = k < count;
        for (int position = 0; position < kScaleLabelsPerChannel; ++position)
            m_scaleLabels[scaleLabelIndex(k, position)]->setVisible(shown);
        m_legendLines[k]->setVisible(shown);
        for (int label : {k, k + 4, k + 8})
            m_channelLabels[label]->setVisible(shown);
    }
}

void ChartFrame::setChannelLabel(int slot, const QString& label) {
    for (int index : {slot, slot + 4})
        m_channelLabels[index]->setText(label);
    static_cast<FitLabel*>(m_channelLabels[slot])->setAccessibleRole(QStringLiteral("Scale title"));
    static_cast<FitLabel*>(m_channelLabels[slot + 4])->setAccessibleRole(QStringLiteral("Legend"));
    static_cast<FitLabel*>(m_channelLabels[slot + 8])
        ->setAccessibleRole(m_legendValueRole.arg(label));
    for (int position = 0; position < kScaleLabelsPerChannel; ++position)
        static_cast<FitLabel*>(m_scaleLabels[scaleLabelIndex(slot, position)])
            ->setAccessibleRole(QStringLiteral("Scale of %1").arg(label));
    placeTitles();
}

} // namespace korvalo
