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

// Slots 1 and 3 stand at the canvas's right edge and keep to it as the canvas grows.
bool scaleAtRightEdge(int slot) {
    return slot == 1 || slot == 3;
}

using namespace layout;

} // namespace

// m_originTopPixels is computed with m_mapper, so m_mapper has to be declared before it in the
// class. The origin comes in twips here, but in pixels in relayout.
ChartFrame::ChartFrame(QWidget& surface, const chart::ChartFrameGeometry& geometry,
                       double originTop, const ChartFrameStyle& style)
    : m_surface(surface), m_geometry(geometry), m_mapper(surface.logicalDpiX(), 1.0),
      m_originTopPixels(m_mapper.px(originTop)) {
    // The text has a place for the channel's label, which setChannelLabel fills in.
    m_legendValueRole = QString::fromLatin1(style.legendValueRole);
    build(style);
    place();
}

void ChartFrame::relayout(QSize growth, int originTopPixels) {
    m_frameGrowth = growth;
    m_originTopPixels = originTopPixels;
    place();
}

QRect ChartFrame::anchored(const chart::TwipRect& r, unsigned anchors, bool inCanvas) const {
    const QRectF placed = layout::anchoredRect(QRectF(r.left, r.top, r.width, r.height), anchors,
                                               m_mapper.toTwips(m_growth));
    const QRect pixels =
        m_mapper.rect(placed.left(), placed.top(), placed.width(), placed.height());
    return inCanvas ? pixels : pixels.translated(0, -m_originTopPixels);
}

int ChartFrame::px(double twips) const {
    return m_mapper.px(twips);
}

// The chart's coordinates are mapped to pixels first and then moved up by the origin, so rounding
// does not depend on the origin. At 15 twips a pixel, a top of 3000 with an origin of 40 pixels
// lands at 200 - 40 = 160.
QRect ChartFrame::surfaceRect(const chart::TwipRect& r) const {
    return canvasRect(r).translated(0, -m_originTopPixels);
}

// Applies no origin shift, which suits children of the canvas, as their positions count from the
// canvas itself.
QRect ChartFrame::canvasRect(const chart::TwipRect& r) const {
    return m_mapper.rect(r.left, r.top, r.width, r.height);
}

QLabel* ChartFrame::makeLabel(QWidget* parent, const QString& name, Qt::Alignment alignment) {
    // All labels of the frame are made here as FitLabel; the static casts in the other methods
    // rely on that.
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
        // A number of the scale beside them may reach to the legend's edge: its texts keep
        // clear of it.
        for (int label : {k + 4, k + 8})
            m_channelLabels[label]->setIndent(px(kRightScaleIndent));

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
    placeButtons();
    button->setAutoDefault(false);
    button->setFocusPolicy(Qt::TabFocus);
    return button;
}

void ChartFrame::placeButtons() {
    const chart::ChartFrameGeometry& g = m_geometry;
    // At the specified size the buttons keep their boxes (a picture gives way to its
    // caption); a grown frame widens the column to show every face whole, towards the
    // surface's right edge, all its buttons alike.
    const bool grown = m_frameGrowth.width() > 0 || m_frameGrowth.height() > 0;
    int faceWidth = 0;
    for (const auto& [button, top] : m_extraButtons)
        faceWidth = qMax(faceWidth, button->faceWidth());
    for (const auto& [button, top] : m_extraButtons) {
        QRect box = anchored({g.buttonLeft, top, g.buttonSize, g.buttonSize}, AnchorBottomRight);
        if (grown) {
            const int edge = qMax(m_surface.width(), m_surface.minimumWidth());
            box.setWidth(qMax(box.width(), qMin(faceWidth, edge - box.left())));
        }
        button->setGeometry(box);
    }
}

int ChartFrame::legendGrowth() const {
    // In a grown frame the legend widens for its longest text, up to a quarter of the growth;
    // the canvas gives up what it takes.
    int longest = 0;
    for (int k = 0; k < qMin(m_shownChannels, 4); ++k)
        longest = qMax(longest, naturalWidth(m_channelLabels[k + 4]));
    return qBound(0, longest - px(m_geometry.legendTextWidth), m_frameGrowth.width() / 4);
}

void ChartFrame::place() {
    const chart::ChartFrameGeometry& g = m_geometry;
    const int legendExtra = legendGrowth();
    m_growth = QSize(m_frameGrowth.width() - legendExtra, m_frameGrowth.height());
    const int grownHeight = m_growth.height();
    m_canvas->setLayoutScale(m_mapper.scale());
    m_canvas->setGeometry(anchored(g.canvas, AnchorAll));
    // The cursor line stays a thin line where it stands now, as long as the canvas is high.
    m_cursorLine->setGeometry(m_cursorLine->x(), 0, 1, px(g.cursorLineLength) + grownHeight);
    m_cursorTime->setGeometry(anchored(g.cursorTime, AnchorBottomLeft, true));

    for (int slot = 0; slot < kUsedChannels; ++slot)
        for (int position = 0; position < kScaleLabelsPerChannel; ++position)
            placeScaleLabel(slot, position);

    for (int k = 0; k < 4; ++k) {
        m_channelLabels[k + 4]->setGeometry(
            anchored({g.legendLeft, g.legendTextTop[k], g.legendTextWidth, g.legendTextHeight},
                     AnchorTopRight)
                .adjusted(0, 0, legendExtra, 0));
        m_channelLabels[k + 8]->setGeometry(
            anchored({g.legendLeft, g.legendValueTop[k], g.legendTextWidth, g.legendTextHeight},
                     AnchorTopRight)
                .adjusted(0, 0, legendExtra, 0));
        const double width = g.legendRight - g.legendLeft;
        if (g.legendLinePixels > 0) {
            const QRect centre =
                anchored({g.legendLeft, g.legendLineY[k], width, 0}, AnchorTopRight);
            const int thickness = qMax(1, g.legendLinePixels);
            m_legendLines[k]->setGeometry(centre.left(), centre.top() - thickness / 2,
                                          centre.width(), thickness);
        } else {
            m_legendLines[k]->setGeometry(anchored(
                {g.legendLeft, g.legendLineY[k] - g.legendLineTwips / 2, width, g.legendLineTwips},
                AnchorTopRight));
        }
    }

    m_firstTime->setGeometry(
        anchored({g.windowTimeLeft[0], g.windowTimeTop, g.windowTimeWidth, g.windowTimeHeight},
                 AnchorBottomLeft));
    m_lastTime->setGeometry(
        anchored({g.windowTimeLeft[1], g.windowTimeTop, g.windowTimeWidth, g.windowTimeHeight},
                 AnchorBottomRight));
    m_slider->setGeometry(anchored(g.slider, AnchorLeft | AnchorRight | AnchorBottom));
    placeButtons();
    placeTitles();
}

void ChartFrame::placeScaleLabel(int slot, int position) {
    const chart::ChartFrameGeometry& g = m_geometry;
    auto* label = static_cast<FitLabel*>(m_scaleLabels[scaleLabelIndex(slot, position)]);
    const bool inside = slot >= 2;
    const unsigned side = scaleAtRightEdge(slot) ? AnchorRight : AnchorLeft;
    // The nine labels share the canvas's height as it grows.
    const double scaleSpan = g.scaleSpan + m_mapper.toTwips(m_growth.height());
    const double top = (inside ? g.innerScaleTop : g.outerScaleTop) + scaleSpan * position / 8.0;
    const double width = g.scaleLabelWidth + (inside ? g.innerScaleExtraWidth : 0);
    QRect box = anchored({g.scaleLeft[slot], top, width, g.scaleLabelHeight}, side, inside);
    // Keep the texts of neighbouring scales apart at the canvas edges.
    int indent = slot == 1 ? px(kRightScaleIndent) : px(kScaleIndent);
    label->setGeometry(box);
    label->setIndent(indent);
    int lack = label->wholeTextShortfall();
    if (lack <= 0)
        return;
    // A number on a scale is never cut. Its label widens by what it lacks away from the
    // canvas's middle: beside the canvas to the surface's edge, in it to the canvas's edge.
    // What that cannot give comes out of the indent, as far as keeps a number beside the canvas
    // off the plot and one in it a pixel off the canvas's edge; a number in the canvas, which
    // stands on the plot anyway, takes the rest towards the canvas's middle.
    const bool growsRight = slot == 1 || slot == 3;
    const int reach =
        inside ? m_canvas->width() : qMax(m_surface.width(), m_surface.minimumWidth());
    const int room = growsRight ? reach - 1 - box.right() : box.left();
    const int outward = qMin(lack, qMax(0, room));
    if (growsRight)
        box.setRight(box.right() + outward);
    else
        box.setLeft(box.left() - outward);
    lack -= outward;
    const int leastIndent =
        inside ? 1 : (slot == 1 ? qMax(0, m_canvas->geometry().right() + 1 - box.left()) : 0);
    const int fromIndent = qMin(lack, qMax(0, indent - leastIndent));
    indent -= fromIndent;
    lack -= fromIndent;
    if (inside && lack > 0) {
        if (slot == 2)
            box.setRight(qMin(box.right() + lack, m_canvas->width() - 1));
        else
            box.setLeft(qMax(box.left() - lack, 0));
    }
    label->setGeometry(box);
    label->setIndent(indent);
}

// Puts the chart into words for assistive tools, using the texts the labels hold now, so it
// belongs after they are set. With times A and B, channels T and H, cursor time C and values 21
// and 40 it gives "Window from A to B; channels: T, H; cursor at C: 21, 40".
void ChartFrame::describeChart(const QStringList& readout) {
    QStringList channels;
    // The cap of 4 keeps the loop within the titles; index 4 is already a legend text.
    for (int slot = 0; slot < qMin(m_shownChannels, 4); ++slot)
        channels << m_channelLabels[slot]->text();
    QString description =
        QStringLiteral("Window from %1 to %2; channels: %3")
            .arg(m_firstTime->text(), m_lastTime->text(), channels.join(QStringLiteral(", ")));
    if (!m_cursorTime->text().isEmpty())
        description += QStringLiteral("; cursor at %1").arg(m_cursorTime->text());
    QStringList values;
    // Empty values are left out, so no stray commas appear in the description.
    for (const QString& value : readout)
        if (!value.isEmpty())
            values << value;
    if (!values.isEmpty())
        description += QStringLiteral(": ") + values.join(QStringLiteral(", "));
    m_canvas->setAccessibleDescription(description);
}

void ChartFrame::setScaleText(int index, const QString& text) {
    m_scaleLabels[index]->setText(text);
    placeScaleLabel(index / kScaleLabelsPerChannel, index % kScaleLabelsPerChannel);
}

std::vector<QRectF> ChartFrame::canvasScaleTexts() const {
    std::vector<QRectF> texts;
    for (QLabel* scale : m_scaleLabels) {
        // isVisibleTo asks whether the label would show if the canvas did, so the result is right
        // even before the window is on screen.
        if (scale->parentWidget() != m_canvas || !scale->isVisibleTo(m_canvas))
            continue;
        // The drawn text counts, not the whole label, so the empty part of a label is no obstacle.
        // Adding the label's position gives canvas coordinates.
        const QRectF text = static_cast<FitLabel*>(scale)->drawnTextRect();
        if (!text.isEmpty())
            texts.push_back(text.translated(scale->pos()));
    }
    return texts;
}

void ChartFrame::placeCursorReadout(int left, const std::vector<QLabel*>& above) {
    // The readout's texts at its specified place, relative to the time label's top left.
    const int specifiedTop = anchored(m_geometry.cursorTime, AnchorBottomLeft, true).top();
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
    const double canvasMiddle = g.canvas.left + g.canvas.width / 2;
    auto titleAnchors = [&](int slot) {
        return g.titleLeft[slot] > canvasMiddle ? AnchorTopRight : AnchorTopLeft;
    };
    auto placeTitle = [&](int slot, double top, int right) {
        const QRect r =
            anchored({g.titleLeft[slot], top, g.titleWidth, g.titleHeight}, titleAnchors(slot));
        // A title of a fixed width takes the free room up to the next title when there is
        // more of it (a grown chart), before the fit rule shrinks it.
        const int room = qMax(0, right - r.left());
        const int width = g.titleWidth > 0 ? qMax(r.width(), room) : room;
        m_channelLabels[slot]->setGeometry(r.left(), r.top(), width, r.height());
    };
    // Each title's room on its line: to the next shown title, or to the surface's edge.
    auto placeLine = [&](const std::vector<int>& line, double top) {
        for (int slot : line) {
            // The surface may not be laid out yet; it is at least its minimum size.
            int right = qMax(m_surface.width(), m_surface.minimumWidth());
            const int left = anchored({g.titleLeft[slot], top, 0, 0}, titleAnchors(slot)).left();
            for (int other : line) {
                const int otherLeft =
                    anchored({g.titleLeft[other], top, 0, 0}, titleAnchors(other)).left();
                if (other != slot && otherLeft > left)
                    right = qMin(right, otherLeft - px(kTitleGap));
            }
            placeTitle(slot, top, right);
        }
    };
    std::vector<int> shown;
    for (int slot = 0; slot < qMin(m_shownChannels, 4); ++slot)
        shown.push_back(slot);
    placeLine(shown, g.titleTop);
    if (g.titleWidth > 0) {
        spreadFixedTitles();
        return;
    }
    if (g.titleSecondTop < 0)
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

int ChartFrame::naturalWidth(const QLabel* label) const {
    // The text's advance, its indent and the fit rule's slack of a pixel or two.
    constexpr int kSlack = 3;
    return label->text().isEmpty() ? 0
                                   : label->fontMetrics().horizontalAdvance(label->text()) +
                                         qMax(0, label->indent()) + kSlack;
}

void ChartFrame::spreadFixedTitles() {
    // Titles of a fixed width stand in pairs at the canvas's left (slots 0, 2) and right
    // (slots 3, 1) edges. In a grown frame the inner title of a pair moves towards the middle,
    // by up to half the growth (the two inner titles never meet: the canvas grew by all of it),
    // so that a long outer title can be read whole.
    const int budget = m_growth.width() / 2;
    if (budget <= 0 || m_shownChannels < 3)
        return;
    const int gap = px(kTitleGap);
    QLabel* outerLeft = m_channelLabels[0];
    QLabel* innerLeft = m_channelLabels[2];
    const int shiftRight =
        qBound(0, naturalWidth(outerLeft) - (innerLeft->x() - gap - outerLeft->x()), budget);
    int shiftLeft = 0;
    if (m_shownChannels >= 4) {
        QLabel* innerRight = m_channelLabels[3];
        QLabel* outerRight = m_channelLabels[1];
        shiftLeft =
            qBound(0, naturalWidth(innerRight) - (outerRight->x() - gap - innerRight->x()), budget);
        const int right = outerRight->x() - gap;
        innerRight->setGeometry(innerRight->x() - shiftLeft, innerRight->y(),
                                right - (innerRight->x() - shiftLeft), innerRight->height());
    }
    if (shiftRight > 0) {
        innerLeft->move(innerLeft->x() + shiftRight, innerLeft->y());
        outerLeft->resize(innerLeft->x() - gap - outerLeft->x(), outerLeft->height());
    }
    // The left pair's inner title reaches to the right pair's.
    const int innerRightEdge =
        m_shownChannels >= 4 ? m_channelLabels[3]->x() - gap : innerLeft->x() + innerLeft->width();
    innerLeft->resize(qMax(innerLeft->width() - shiftRight, innerRightEdge - innerLeft->x()),
                      innerLeft->height());
}

// Hides the widgets of channels from count on but keeps their texts. The count also limits
// placeTitles and describeChart; since the titles are not laid out here, call this before
// setChannelLabel, which does so.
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
    // A longer legend may widen the legend in a grown frame, which moves the canvas's edge.
    if (m_frameGrowth.width() > 0)
        place();
    else
        placeTitles();
}

} // namespace korvalo
