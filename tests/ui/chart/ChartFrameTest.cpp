// The chart frame: controls placed from a geometry table and anchored as it grows, the channels it
// shows, the titles' room, the canvas's description and the cursor readout's placement.
#include "ui/chart/ChartFrame.h"

#include "core/history/ChartGeometry.h"
#include "core/realtime/LiveChartGeometry.h"
#include "render/chart/ChartPainter.h"
#include "render/text/TextFit.h"
#include "support/ui/ChartButtonCheck.h"
#include "ui/chart/ChartCanvas.h"
#include "ui/text/FitLabel.h"

#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QWidget>
#include <QtMath>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

using namespace korvalo;

namespace {

using history::scaleLabelIndex;

QRectF drawnText(QLabel* label) {
    return static_cast<FitLabel*>(label)->drawnTextRect().translated(label->pos());
}

// A frame on a surface the size of the live chart's tab page.
class ChartFrameTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_surface.resize(qRound(kLivePageWidth / 15), qRound(kLivePageHeight / 15));
        m_frame = makeFrame(kLiveChartFrame, 0);
    }

    std::unique_ptr<ChartFrame> makeFrame(const chart::ChartFrameGeometry& geometry,
                                          double originTop) {
        ChartFrameStyle style;
        style.legendValueRole = "Now %1";
        return std::make_unique<ChartFrame>(m_surface, geometry, originTop, style);
    }

    // Scale texts on every label of slots 0 .. 3, as the live chart gives them.
    void setScaleTexts() {
        for (int slot = 0; slot < 4; ++slot)
            for (int position = 0; position < 9; ++position)
                m_frame->setScaleText(scaleLabelIndex(slot, position),
                                      QString::fromLatin1(kLiveScaleTexts[position]));
    }

    // Whether the cursor time's text covers a scale text in the canvas.
    bool cursorCoversAScale() const {
        const QRectF time = drawnText(m_frame->cursorTime());
        for (QLabel* scale : m_frame->scaleLabels())
            if (scale->parentWidget() == m_frame->canvas() && time.intersects(drawnText(scale)))
                return true;
        return false;
    }

    QWidget m_surface;
    std::unique_ptr<ChartFrame> m_frame;
};

// A scale number is never cut: its label keeps its specified box or widens it by what the
// number lacks. Beside the canvas (slots 0, 1) it keeps the edge at the canvas, stays on the
// surface and its text stays off the plot; in the canvas (slots 2, 3) it stays in the canvas,
// slot 2 at the canvas's left edge.
void expectScaleLabelRule(const ChartFrame& frame, int slot, int position, QRect specified) {
    SCOPED_TRACE(testing::Message() << "slot " << slot << ", position " << position);
    auto* label = static_cast<FitLabel*>(frame.scaleLabels()[scaleLabelIndex(slot, position)]);
    const QRect box = label->geometry();
    EXPECT_TRUE(box.contains(specified)) << box.x() << " " << box.width();
    EXPECT_EQ(box.top(), specified.top());
    EXPECT_EQ(box.height(), specified.height());
    EXPECT_FALSE(label->fitted().elided) << label->fitted().shown.toStdString();
    if (slot == 0) {
        EXPECT_EQ(box.right(), specified.right());
        EXPECT_GE(box.left(), 0);
    } else if (slot != 3) {
        EXPECT_EQ(box.left(), specified.left());
    }
    if (slot < 2) {
        EXPECT_LE(box.right(), frame.surface().width() - 1);
        const QRectF text = drawnText(label);
        EXPECT_FALSE(text.intersects(frame.canvas()->geometry()))
            << text.left() << " .. " << text.right();
    } else {
        EXPECT_TRUE(QRect(QPoint(0, 0), frame.canvas()->size()).contains(box));
    }
}

TEST_F(ChartFrameTest, ControlsKeepToTheEdgesTheyAreAnchoredTo) {
    const chart::ChartFrameGeometry& g = kLiveChartFrame;
    const layout::TwipMapper mapper(m_surface.logicalDpiX(), 1.0);
    auto at = [&](const chart::TwipRect& r) {
        return mapper.rect(r.left, r.top, r.width, r.height);
    };
    setScaleTexts();
    for (const QSize growth : {QSize(0, 0), QSize(380, 307), QSize(760, 0), QSize(0, 613)}) {
        SCOPED_TRACE(testing::Message() << growth.width() << " x " << growth.height());
        m_surface.resize(qRound(kLivePageWidth / 15) + growth.width(),
                         qRound(kLivePageHeight / 15) + growth.height());
        m_frame->relayout(growth, 0);
        const int dx = growth.width(), dy = growth.height();
        // The canvas takes the growth both ways; the slider along the bottom stretches.
        EXPECT_EQ(m_frame->canvas()->geometry(), at(g.canvas).adjusted(0, 0, dx, dy));
        EXPECT_EQ(m_frame->slider()->geometry(), at(g.slider).adjusted(0, dy, dx, dy));
        // Buttons keep to the bottom right, the legend to the right, the window times to the
        // bottom (the first at the left, the last at the right).
        test::expectChartButtonBox(
            m_frame->zoomButton(1),
            at({g.buttonLeft, g.zoomButtonTop[1], g.buttonSize, g.buttonSize}).translated(dx, dy),
            !growth.isNull());
        EXPECT_EQ(m_frame->channelLabels()[5]->geometry(),
                  at({g.legendLeft, g.legendTextTop[1], g.legendTextWidth, g.legendTextHeight})
                      .translated(dx, 0));
        EXPECT_EQ(m_frame->firstTime()->geometry(),
                  at({g.windowTimeLeft[0], g.windowTimeTop, g.windowTimeWidth, g.windowTimeHeight})
                      .translated(0, dy));
        EXPECT_EQ(m_frame->lastTime()->geometry(),
                  at({g.windowTimeLeft[1], g.windowTimeTop, g.windowTimeWidth, g.windowTimeHeight})
                      .translated(dx, dy));
        // Scales stay at the canvas's edges and share its height: slot 3's last label stands
        // at the canvas's bottom right, slot 0's first ("120.00") at its top left. A label
        // may be wider than specified, by what its number lacks in the desktop's font.
        expectScaleLabelRule(*m_frame, 3, 8,
                             at({g.scaleLeft[3], g.innerScaleTop + g.scaleSpan, g.scaleLabelWidth,
                                 g.scaleLabelHeight})
                                 .translated(dx, dy));
        expectScaleLabelRule(
            *m_frame, 0, 0,
            at({g.scaleLeft[0], g.outerScaleTop, g.scaleLabelWidth, g.scaleLabelHeight}));
        EXPECT_EQ(m_frame->scaleLabels()[scaleLabelIndex(1, 8)]->y(),
                  mapper.px(g.outerScaleTop + g.scaleSpan) + dy);
        // Twips of the canvas are plain pixels' twips; lines stay thin.
        EXPECT_NEAR(m_frame->canvas()->sizeInTwips().width(), g.canvas.width + 15 * dx, 15);
        EXPECT_EQ(m_frame->cursorLine()->width(), 1);
        EXPECT_EQ(m_frame->cursorLine()->height(), mapper.px(g.cursorLineLength) + dy);
        EXPECT_EQ(m_frame->legendLines()[0]->height(), g.legendLinePixels);
    }
}

// In a grown historical chart the legend and the outer titles take free width before the fit
// rule cuts them; the canvas gives the legend's part up, and no two titles meet.
TEST_F(ChartFrameTest, AGrownChartGivesLongLabelsTheirWholeWidth) {
    const chart::ChartFrameGeometry& g = history::kChartFrame;
    m_surface.resize(qRound((g.legendLeft + 1200) / 15), qRound(g.slider.top / 15) + 40);
    m_frame = makeFrame(g, 0);
    const QString labels[4] = {
        QStringLiteral("Door Probe Temperature \u00B0C"), QStringLiteral("Relative Humidity %RH"),
        QStringLiteral("Cold Room Air \u00B0C"), QStringLiteral("Evaporator Coil Probe \u00B0C")};
    for (int slot = 0; slot < 4; ++slot)
        m_frame->setChannelLabel(slot, labels[slot]);
    const auto& titles = m_frame->channelLabels();
    auto fitted = [](QLabel* label) { return static_cast<FitLabel*>(label)->fitted(); };
    ASSERT_TRUE(fitted(titles[0]).elided) << "as designed the outer title is cut";

    const int growth = 800;
    m_surface.resize(m_surface.width() + growth, m_surface.height());
    m_frame->relayout(QSize(growth, 0), 0);
    for (int slot = 0; slot < 4; ++slot) {
        SCOPED_TRACE(slot);
        EXPECT_FALSE(fitted(titles[slot]).changed());
        EXPECT_FALSE(fitted(titles[slot + 4]).changed()) << "legend";
        for (int other = 0; other < 4; ++other) {
            if (other != slot) {
                EXPECT_FALSE(drawnText(titles[slot]).intersects(drawnText(titles[other]))) << other;
            }
        }
    }
    const int legendExtra = titles[4]->width() - m_frame->px(g.legendTextWidth);
    EXPECT_GT(legendExtra, 0);
    EXPECT_LE(legendExtra, growth / 4);
    EXPECT_EQ(m_frame->canvas()->width(), m_frame->px(g.canvas.width) + growth - legendExtra);
    EXPECT_EQ(titles[4]->geometry().right(),
              m_frame->surfaceRect({g.legendLeft, 0, g.legendTextWidth, 1}).right() + growth);
}

// At the specified size, in the desktop's font at the fit rule's floor or above it (shrunk to
// the floor), the widest numbers of either chart's scales are drawn whole.
TEST_F(ChartFrameTest, ScaleNumbersAreWholeAtTheSpecifiedSize) {
    struct Case {
        const char* name;
        const chart::ChartFrameGeometry* geometry;
        QSizeF surfaceTwips;
        std::array<const char*, 9> texts;
    };
    const Case cases[] = {
        {"live", &kLiveChartFrame, {kLivePageWidth, kLivePageHeight}, kLiveScaleTexts},
        {"historical",
         &history::kChartFrame,
         {history::kTabRect.width, history::kTabRect.height},
         {"212.00", "-12.50", "120.00", "-40.00", "100.00", "-20.00", "0.00", "-25.50", "-40.00"}},
    };
    for (const Case& c : cases) {
        for (const double points : {text::kScreenFitFloorPoints, 11.0}) {
            SCOPED_TRACE(testing::Message() << c.name << ", " << points << " pt");
            QWidget surface;
            surface.setFont([&] {
                QFont font(QStringLiteral("DejaVu Sans"));
                font.setPointSizeF(points);
                return font;
            }());
            surface.resize(qRound(c.surfaceTwips.width() / 15),
                           qRound(c.surfaceTwips.height() / 15));
            ChartFrame frame(surface, *c.geometry, 0, ChartFrameStyle{});
            frame.showChannels(4);
            for (int slot = 0; slot < 4; ++slot) {
                frame.setChannelLabel(slot, QStringLiteral("Door Probe %1 \u00B0C").arg(slot));
                frame.channelLabels()[slot + 8]->setText(QStringLiteral("-21.50"));
                for (int position = 0; position < 9; ++position)
                    frame.setScaleText(scaleLabelIndex(slot, position),
                                       QString::fromLatin1(c.texts[position]));
            }
            const chart::ChartFrameGeometry& g = *c.geometry;
            for (int slot = 0; slot < 4; ++slot) {
                const bool inside = slot >= 2;
                for (int position = 0; position < 9; ++position) {
                    const chart::TwipRect specified{
                        g.scaleLeft[slot],
                        g.scaleLabelTop(inside ? g.innerScaleTop : g.outerScaleTop, position),
                        g.scaleLabelWidth + (inside ? g.innerScaleExtraWidth : 0),
                        g.scaleLabelHeight};
                    expectScaleLabelRule(frame, slot, position,
                                         inside ? frame.canvasRect(specified)
                                                : frame.surfaceRect(specified));
                    // A number widened towards the legend stays clear of its texts.
                    if (slot == 1) {
                        QLabel* scale = frame.scaleLabels()[scaleLabelIndex(slot, position)];
                        for (int legend = 4; legend < 12; ++legend)
                            EXPECT_FALSE(drawnText(scale).intersects(
                                drawnText(frame.channelLabels()[legend])))
                                << position << " and Label3(" << legend << ")";
                    }
                }
            }
        }
    }
}

TEST_F(ChartFrameTest, AnOriginAboveTheSurfaceLiftsEveryControlButNotTheCanvasContents) {
    // The historical chart counts from the tab control, its page starts below the tab row.
    const auto lowered = makeFrame(history::kChartFrame, 0);
    const auto lifted = makeFrame(history::kChartFrame, 300);
    const int lift = lowered->px(300);
    EXPECT_EQ(lifted->canvas()->pos(), lowered->canvas()->pos() - QPoint(0, lift));
    EXPECT_EQ(lifted->slider()->pos(), lowered->slider()->pos() - QPoint(0, lift));
    EXPECT_EQ(lifted->scaleLabels()[0]->pos(), lowered->scaleLabels()[0]->pos() - QPoint(0, lift));
    QPushButton* button =
        lifted->addButton(QStringLiteral("Cmd2"), QStringLiteral("S"), history::kLimitButtonTop);
    EXPECT_EQ(
        button->geometry(),
        lifted->surfaceRect({history::kChartFrame.buttonLeft, history::kLimitButtonTop,
                             history::kChartFrame.buttonSize, history::kChartFrame.buttonSize}));
    // In the canvas nothing moves: the cursor time keeps its place there.
    EXPECT_EQ(lifted->cursorTime()->pos(), lowered->cursorTime()->pos());
}

TEST_F(ChartFrameTest, OnlyTheShownChannelsKeepTheirScalesLegendsAndTitles) {
    for (int count = 0; count <= 4; ++count) {
        m_frame->showChannels(count);
        for (int slot = 0; slot < 4; ++slot) {
            const bool shown = slot < count;
            SCOPED_TRACE(testing::Message() << count << " shown, slot " << slot);
            for (int position = 0; position < 9; ++position)
                EXPECT_EQ(m_frame->scaleLabels()[scaleLabelIndex(slot, position)]->isVisibleTo(
                              &m_surface),
                          shown);
            EXPECT_EQ(m_frame->legendLines()[slot]->isVisibleTo(&m_surface), shown);
            for (int label : {slot, slot + 4, slot + 8})
                EXPECT_EQ(m_frame->channelLabels()[label]->isVisibleTo(&m_surface), shown);
        }
    }
}

TEST_F(ChartFrameTest, AChannelLabelNamesItsTitleLegendValueAndScale) {
    m_frame->setChannelLabel(1, QStringLiteral("Humidity %RH"));
    const auto role = [&](QLabel* label) {
        return static_cast<FitLabel*>(label)->accessibleRole();
    };
    EXPECT_EQ(m_frame->channelLabels()[1]->text(), QStringLiteral("Humidity %RH"));
    EXPECT_EQ(m_frame->channelLabels()[5]->text(), QStringLiteral("Humidity %RH"));
    EXPECT_TRUE(m_frame->channelLabels()[9]->text().isEmpty()) << "the value is the window's";
    EXPECT_EQ(role(m_frame->channelLabels()[1]), QStringLiteral("Scale title"));
    EXPECT_EQ(role(m_frame->channelLabels()[5]), QStringLiteral("Legend"));
    EXPECT_EQ(role(m_frame->channelLabels()[9]), QStringLiteral("Now Humidity %RH"));
    EXPECT_EQ(role(m_frame->scaleLabels()[scaleLabelIndex(1, 4)]),
              QStringLiteral("Scale of Humidity %RH"));
    EXPECT_TRUE(role(m_frame->scaleLabels()[scaleLabelIndex(0, 4)]).isEmpty());
}

TEST_F(ChartFrameTest, TheCanvasDescribesTheWindowTheShownChannelsAndTheReadout) {
    struct Case {
        const char* name;
        int shown;
        QString cursorTime;
        QStringList readout;
        QString expected;
    };
    const QString window = QStringLiteral("Window from 08:00:00 to 09:00:00; channels: ");
    const Case cases[] = {
        {"no cursor", 2, QString(), {}, window + QStringLiteral("T1 C, T2 C")},
        {"cursor without values",
         1,
         QStringLiteral("08:30:00"),
         {QString(), QString()},
         window + QStringLiteral("T1 C; cursor at 08:30:00")},
        {"cursor and values, empty ones left out",
         3,
         QStringLiteral("08:30:00"),
         {QStringLiteral("21.50"), QString(), QStringLiteral("-3.00")},
         window + QStringLiteral("T1 C, T2 C, T3 C; cursor at 08:30:00: 21.50, -3.00")},
    };
    for (int slot = 0; slot < 4; ++slot)
        m_frame->setChannelLabel(slot, QStringLiteral("T%1 C").arg(slot + 1));
    m_frame->firstTime()->setText(QStringLiteral("08:00:00"));
    m_frame->lastTime()->setText(QStringLiteral("09:00:00"));
    for (const Case& c : cases) {
        m_frame->showChannels(c.shown);
        m_frame->cursorTime()->setText(c.cursorTime);
        m_frame->describeChart(c.readout);
        EXPECT_EQ(m_frame->canvas()->accessibleDescription(), c.expected) << c.name;
    }
}

// The live chart's titles reach to the next title of their line; when one is still cut, slots
// 2 and 3 take the second line. The historical chart's titles keep at least their fixed width.
TEST_F(ChartFrameTest, TitlesShareTheirLineAndTakeASecondOneWhenCut) {
    struct Case {
        const char* name;
        const chart::ChartFrameGeometry* geometry;
        QString label;
        bool secondLine;
    };
    const QString longLabel = QStringLiteral("Cold Room Air Temperature Probe Four %RH");
    const Case cases[] = {
        {"live, short", &kLiveChartFrame, QStringLiteral("T C"), false},
        {"live, long", &kLiveChartFrame, longLabel, true},
        {"historical, long", &history::kChartFrame, longLabel, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_frame = makeFrame(*c.geometry, 0);
        for (int slot = 0; slot < 4; ++slot)
            m_frame->setChannelLabel(slot, c.label);
        const auto& titles = m_frame->channelLabels();
        const int firstTop = m_frame->surfaceRect({0, c.geometry->titleTop, 1, 1}).top();
        for (int slot : {0, 1})
            EXPECT_EQ(titles[slot]->y(), firstTop) << slot;
        for (int slot : {2, 3}) {
            const int expectedTop =
                c.secondLine ? m_frame->surfaceRect({0, c.geometry->titleSecondTop, 1, 1}).top()
                             : firstTop;
            EXPECT_EQ(titles[slot]->y(), expectedTop) << slot;
        }
        // A title of a fixed width takes the free room beyond it up to the next title.
        if (c.geometry->titleWidth > 0) {
            for (QLabel* title : {titles[0], titles[1], titles[2], titles[3]})
                EXPECT_GE(title->width(), m_frame->px(c.geometry->titleWidth));
        }
        // No two titles of a line overlap, and a gap stays between them.
        for (int a = 0; a < 4; ++a) {
            for (int b = 0; b < 4; ++b) {
                if (a != b && titles[a]->y() == titles[b]->y() && titles[a]->x() < titles[b]->x()) {
                    EXPECT_LT(titles[a]->geometry().right(), titles[b]->x()) << a << " " << b;
                }
            }
        }
    }
}

TEST_F(ChartFrameTest, TheReadoutStaysOnTheCanvas) {
    m_frame->cursorTime()->setText(QStringLiteral("2007-03-05 14:07:30"));
    const int width = m_frame->canvas()->width();
    const int specifiedTop = m_frame->canvasRect(kLiveChartFrame.cursorTime).top();
    // Requested left edge -> where the time's text ends up, with no scale in the way.
    m_frame->showChannels(2); // slots 2 and 3, in the canvas, are hidden
    for (const int left : {-40, 0, width / 3, width - 5, width + 100}) {
        SCOPED_TRACE(left);
        m_frame->placeCursorReadout(left);
        const QRectF text = drawnText(m_frame->cursorTime());
        EXPECT_EQ(m_frame->cursorTime()->y(), specifiedTop);
        EXPECT_GE(m_frame->cursorTime()->x(), 0);
        EXPECT_LE(text.right(), width);
        if (left >= 0 && left <= width / 3) {
            EXPECT_EQ(m_frame->cursorTime()->x(), left) << "room enough: as asked";
        }
    }
}

TEST_F(ChartFrameTest, TheReadoutMovesTheLeastDistanceOffTheScalesInTheCanvas) {
    setScaleTexts();
    m_frame->showChannels(4);
    m_frame->cursorTime()->setText(QStringLiteral("2007-03-05 14:07:30"));
    QLabel* above =
        ChartFrame::makeLabel(m_frame->canvas(), QStringLiteral("Label7(0)"), Qt::AlignLeft);
    above->setText(QStringLiteral("21.50"));
    const int specifiedTop = m_frame->canvasRect(kLiveChartFrame.cursorTime).top();
    above->setGeometry(0, specifiedTop - 20, 200, 18);
    std::vector<QRect> scalesBefore;
    for (QLabel* scale : m_frame->scaleLabels())
        scalesBefore.push_back(scale->geometry());

    // At the canvas's left edge the time stands on slot 2's lowest scale label ("-40").
    m_frame->placeCursorReadout(0, {above});
    const QPoint placed = m_frame->cursorTime()->pos();
    EXPECT_FALSE(cursorCoversAScale());
    const bool movedUp = placed.x() == 0 && placed.y() < specifiedTop;
    const bool movedRight = placed.y() == specifiedTop && placed.x() > 0;
    ASSERT_TRUE(movedUp || movedRight) << placed.x() << "," << placed.y();
    // One pixel less and it would still cover the scale.
    m_frame->cursorTime()->move(placed + (movedUp ? QPoint(0, 1) : QPoint(-1, 0)));
    EXPECT_TRUE(cursorCoversAScale());
    // The value label above moved with it; the scales did not move.
    EXPECT_EQ(above->pos(), QPoint(placed.x(), specifiedTop - 20 + placed.y() - specifiedTop));
    for (size_t i = 0; i < scalesBefore.size(); ++i)
        EXPECT_EQ(m_frame->scaleLabels()[i]->geometry(), scalesBefore[i]) << i;
}

} // namespace

namespace {

bool near(QColor a, QColor b) {
    return std::abs(a.red() - b.red()) <= 1 && std::abs(a.green() - b.green()) <= 1 &&
           std::abs(a.blue() - b.blue()) <= 1;
}

TEST_F(ChartFrameTest, ScaleNumbersInTheCanvasAreBackedByItsBackground) {
    setScaleTexts();
    m_surface.show();
    ChartCanvas* canvas = m_frame->canvas();
    QLabel* number = m_frame->scaleLabels()[scaleLabelIndex(2, 4)];
    ASSERT_EQ(number->parentWidget(), canvas);
    const QRectF text = drawnText(number);
    ASSERT_FALSE(text.isEmpty());
    // A level curve of slot 0 through the middle of the number's text, across the canvas.
    const double y = text.center().y() * canvas->twipsPerPixel();
    chart::PointTable table;
    table.count = 2;
    table.channels = 1;
    table.cells = {0.0f, float(y), float(canvas->sizeInTwips().width()), float(y)};
    canvas->setPicture(&table);
    const QImage image = canvas->grab().toImage();

    const QColor curve = chart::channelColour(0);
    const QColor base = canvas->palette().color(QPalette::Base);
    const QColor backed(qRound(0.8 * base.red() + 0.2 * curve.red()),
                        qRound(0.8 * base.green() + 0.2 * curve.green()),
                        qRound(0.8 * base.blue() + 0.2 * curve.blue()));
    int row = -1, most = 0;
    for (int r = 0; r < image.height(); ++r) {
        int count = 0;
        for (int x = 0; x < image.width(); ++x)
            count += image.pixelColor(x, r) == curve;
        if (count > most)
            most = count, row = r;
    }
    ASSERT_GT(most, image.width() / 2) << "the curve runs across the canvas";
    ASSERT_GE(row, qFloor(text.top()));
    ASSERT_LT(row, qCeil(text.bottom()));
    int pure = 0, faint = 0;
    for (int x = qCeil(text.left()); x < qFloor(text.right()); ++x) {
        pure += image.pixelColor(x, row) == curve;
        faint += near(image.pixelColor(x, row), backed);
    }
    EXPECT_EQ(pure, 0) << "no curve pixel crosses the number at full strength";
    EXPECT_GT(faint, 0) << "the curve shows faintly between the digits";
}

} // namespace
