#include "render/print/GraphPage.h"

#include "core/history/ChartColours.h"
#include "core/print/GraphLayout.h"
#include "core/print/PrintText.h"
#include "core/print/PrintUnits.h"
#include "core/print/TextBoxes.h"
#include "core/state/User.h"
#include "render/chart/ScaleBacking.h"
#include "render/print/ColumnDecimation.h"
#include "render/print/StampLines.h"
#include "render/text/TextFit.h"

#include <QPainter>
#include <QPolygonF>

#include <algorithm>
#include <vector>

namespace korvalo::print {

namespace {

const QColor kGridColour(128, 128, 128);
// The grid's dashes in millimetres, so they look alike on a screen and on a 1200 dpi page.
constexpr double kDashMm = 1.0;
constexpr double kGapMm = 0.6;

class GraphPainter {
public:
    GraphPainter(QPainter& painter, const CanvasMetrics& canvas)
        : m_painter(painter), m_canvas(canvas), m_text(painter) {
        const GraphStretch stretch = graphStretch(canvas.widthTwips, canvas.heightTwips);
        m_kx = stretch.kx;
        m_ky = stretch.ky;
    }

    QPointF at(double x, double y) const { return m_canvas.at(x, y, m_kx, m_ky); }
    TextWriter& text() { return m_text; }
    const CanvasMetrics& canvas() const { return m_canvas; }
    double kx() const { return m_kx; }
    double ky() const { return m_ky; }
    // Device units of a horizontal length in layout millimetres.
    double dotsOfMm(double mm) const { return mm * kTwipsPerMm * m_kx * m_canvas.dotsPerTwipX; }

    void line(double x1, double y1, double x2, double y2) {
        m_painter.drawLine(at(x1, y1), at(x2, y2));
    }
    void setPen(const QColor& colour, bool dashed) {
        QPen pen(colour, 0); // cosmetic: one device pixel or printer dot
        if (dashed) {
            const double dotsPerMm = kTwipsPerMm * m_canvas.dotsPerTwipX * m_kx;
            pen.setDashPattern(
                {std::max(1.0, kDashMm * dotsPerMm), std::max(1.0, kGapMm * dotsPerMm)});
        }
        m_painter.setPen(pen);
    }
    void setTextPen(const QColor& colour) { m_painter.setPen(colour); }
    QPainter& painter() { return m_painter; }
    const QPaintDevice* device() const { return m_painter.device(); }

private:
    QPainter& m_painter;
    const CanvasMetrics& m_canvas;
    TextWriter m_text;
    double m_kx = 1;
    double m_ky = 1;
};

// Writes texts placed in layout millimetres at a size, each in its row's room.
void writeTexts(GraphPainter& g, double pointSize, const std::vector<PlacedText>& texts) {
    g.text().setPointSize(pointSize);
    writePlacedTexts(g.text(), g.canvas(), texts, g.kx(), g.ky());
}

// The captions above the scale columns, with the size they are set at and whether the odd
// printed channels' captions take a second line.
struct Captions {
    std::vector<PlacedText> texts; // on the first caption line
    double pointSize = kScalePointSize;
    bool twoLines = false;
};

// The scale captions, 12 mm apart, are often wider than that: when one would still be cut at
// the smallest size, the captions of odd printed channels take a second caption line and both
// lines are set at most kCaptionLinesPointSize.
Captions planCaptions(GraphPainter& g, const UserRecord& data, const std::vector<int>& chosen) {
    Captions captions;
    for (size_t n = 0; n < chosen.size(); ++n)
        captions.texts.push_back({scaleColumnX(int(n)), kScaleCaptionY,
                                  scaleCaption(data.ChannelInfo[size_t(chosen[n])])});
    g.text().setPointSize(kScalePointSize);
    const std::vector<double> widths =
        rowBoxWidths(captions.texts, textRightMm(g.canvas(), g.kx()));
    for (size_t n = 0; n < captions.texts.size(); ++n)
        captions.twoLines =
            captions.twoLines || g.text().fit(captions.texts[n].text, g.dotsOfMm(widths[n])).elided;
    if (captions.twoLines)
        captions.pointSize = std::min(kScalePointSize, kCaptionLinesPointSize);
    return captions;
}

// Where the texts above the plot go, in layout millimetres: the header rows from row 1 on, one
// step apart, and the first caption line.
struct TopBlock {
    double headerPointSize = kBodyPointSize;
    double headerStep = graphRowY(1) - graphRowY(0);
    double captionY = kScaleCaptionY;
    double captionStep = kScaleCaptionSecondY - kScaleCaptionY;
};

// The header rows keep their step where it is at least a line of the body font. A page
// stretched lower than that (landscape) would set them on top of each other: there the rows
// follow at their font's line height, the captions come right below them (as close to their
// scales as there is room for), and the header takes the largest half-point size, down to the
// fit rule's floor, at which the captions still end above the top scale label.
TopBlock planTopBlock(const GraphPainter& g, const Captions& captions, int headerRows) {
    TopBlock block;
    const QPaintDevice* device = g.device();
    const auto lineMm = [&](double pointSize) {
        return lineHeightMm(pointSize, g.canvas(), device, g.ky());
    };
    if (lineMm(kBodyPointSize) <= block.headerStep)
        return block;
    block.captionStep = lineMm(captions.pointSize);
    const double captionsHeight = block.captionStep * (captions.twoLines ? 2 : 1);
    const double captionsLimit = scaleLabelY(kLevelCount - 1);
    for (double size = kBodyPointSize; size >= text::fitFloorSize(kBodyPointSize);
         size -= text::kFitStep) {
        block.headerPointSize = size;
        block.headerStep = lineMm(size);
        if (graphRowY(1) + headerRows * block.headerStep + captionsHeight <= captionsLimit)
            break;
    }
    const double headerBottom = graphRowY(1) + headerRows * block.headerStep;
    block.captionY =
        std::max(headerBottom, std::min(kScaleCaptionY, captionsLimit - captionsHeight));
    return block;
}

void drawHeader(GraphPainter& g, const UserRecord& data, const ChartWindow& chart,
                const std::vector<int>& chosen, const TopBlock& block) {
    std::vector<QString> rows{titleText(data), channelsText(data), lengthText(chart.viewCount),
                              startTimeText(data, chart.start),
                              endTimeText(data, chart.start, chart.viewCount)};
    for (int slot : chosen)
        rows.push_back(statisticsLine(data, slot));
    std::vector<PlacedText> texts;
    for (size_t k = 0; k < rows.size(); ++k)
        texts.push_back({kGraphHeaderX, graphRowY(1) + block.headerStep * double(k), rows[k]});
    writeTexts(g, block.headerPointSize, texts);
}

void drawCaptions(GraphPainter& g, Captions captions, const TopBlock& block) {
    for (size_t n = 0; n < captions.texts.size(); ++n)
        captions.texts[n].yMm =
            block.captionY + (captions.twoLines && n % 2 == 1 ? block.captionStep : 0.0);
    // Captions set on two lines are not shrunk below the one-line floor: they are cut there.
    g.text().setFloorPointSize(text::fitFloorSize(kScalePointSize));
    writeTexts(g, captions.pointSize, captions.texts);
    g.text().setFloorPointSize(0);
}

// The scale numbers, drawn over the curves: inside the plot each is backed by the paper.
void drawScaleLabels(GraphPainter& g, const ChartWindow& chart, const std::vector<int>& chosen,
                     const QColor& paper) {
    std::vector<PlacedText> labels;
    for (size_t n = 0; n < chosen.size(); ++n)
        for (int level = 0; level < kLevelCount; ++level)
            labels.push_back(
                {scaleColumnX(int(n)), scaleLabelY(level), chart.scaleLabel(chosen[n], level)});
    g.text().setPointSize(kScalePointSize);
    const QRectF plot(g.at(kPlotLeft, kPlotTop), g.at(kPlotRight, kPlotBottom));
    const std::vector<double> widths = rowBoxWidths(labels, textRightMm(g.canvas(), g.kx()));
    for (size_t i = 0; i < labels.size(); ++i) {
        const QPointF at = g.at(labels[i].xMm, labels[i].yMm);
        const double box = g.dotsOfMm(widths[i]);
        chart::drawScaleBacking(g.painter(), g.text().drawnRect(at, labels[i].text, box), plot,
                                paper);
        g.text().write(at, labels[i].text, box);
    }
}

void drawFrameAndTicks(GraphPainter& g) {
    g.setPen(Qt::black, false);
    g.line(kPlotRight, kPlotBottom, kPlotLeft, kPlotBottom);
    g.line(kPlotLeft, kPlotBottom, kPlotLeft, kPlotTop);
    for (int level = 0; level < kLevelCount; ++level)
        g.line(kTickLeft, levelY(level), kPlotLeft, levelY(level));
}

void drawTimeAxis(GraphPainter& g, const UserRecord& data, const ChartWindow& chart,
                  const std::array<int, kTimeLabelCount>& positions, const QColor& textColour) {
    // A window of few samples repeats positions: their label is written once.
    std::vector<PlacedText> labels;
    for (int k = 0; k < kTimeLabelCount; ++k) {
        // Comparing with the previous position is enough when equal positions are neighbours: 0,
        // 0, 1 gives two labels. The ticks and grid lines below need no such test, as a repeated
        // line falls on the one before it.
        if (k > 0 && positions[size_t(k)] == positions[size_t(k - 1)])
            continue;
        labels.push_back({timeX(positions[size_t(k)], chart.viewCount) - kTimeLabelShift,
                          kTimeLabelY,
                          sampleTimeText(data, int64_t{chart.start} + positions[size_t(k)])});
    }
    // Drawing the frame left the black line pen on the painter, and the labels would be written
    // with it if the text colour were not set here.
    g.setTextPen(textColour);
    writeTexts(g, kScalePointSize, labels);
    g.setPen(Qt::black, false);
    for (int k = 0; k < kTimeLabelCount; ++k) {
        const double x = timeX(positions[size_t(k)], chart.viewCount);
        g.line(x, kTimeTickBottom, x, kPlotBottom);
    }
    g.setPen(kGridColour, true);
    // The grid starts at index 1 in both directions: the first time position and level 0 have
    // their ticks but no dashed line.
    for (int k = 1; k < kTimeLabelCount; ++k) {
        const double x = timeX(positions[size_t(k)], chart.viewCount);
        g.line(x, kPlotBottom, x, kPlotTop);
    }
    for (int level = 1; level < kLevelCount; ++level)
        g.line(kPlotLeft, levelY(level), kPlotRight, levelY(level));
}

// The point table in layout millimetres: row t holds x and the y of every channel slot.
// False when a slot's scale has no height.
bool fillPointTable(std::vector<float>& table, const UserRecord& data, const ChartWindow& chart,
                    int channels) {
    // Each row is x followed by the slots, so with 4 channels the y of slot 2 in row t is at 5 * t
    // + 3. Every slot is filled, printed or not, so one slot without a scale is enough to give
    // false.
    const int columns = channels + 1;
    table.resize(size_t(chart.viewCount) * size_t(columns));
    for (int32_t t = 0; t < chart.viewCount; ++t) {
        float* row = table.data() + size_t(t) * size_t(columns);
        row[0] = static_cast<float>(timeX(t, chart.viewCount));
        // The sum is made in 64 bits so that a large start cannot overflow. A window that reaches
        // outside the record also gives false: start 100 with 50 samples needs samples 100 to 149.
        // The table is then only partly filled and must not be drawn.
        const int64_t sample = int64_t{chart.start} + t;
        if (sample < 0 || sample >= int64_t(data.SampleValue.size()))
            return false;
        for (int slot = 0; slot < channels; ++slot) {
            const std::optional<float> y =
                curveY(data.SampleValue[size_t(sample)][size_t(slot)], chart.chartMax[size_t(slot)],
                       chart.chartMin[size_t(slot)], slot);
            if (!y)
                return false;
            row[slot + 1] = *y;
        }
    }
    return true;
}

void drawCurves(GraphPainter& g, const std::vector<float>& table, int channels, int32_t count,
                const std::vector<int>& chosen) {
    const int columns = channels + 1;
    QPolygonF full;
    QPolygonF reduced;
    full.reserve(count);
    for (int slot : chosen) {
        full.clear();
        for (int32_t t = 0; t < count; ++t) {
            const float* row = table.data() + size_t(t) * size_t(columns);
            // Points are mapped to device units before thinning, because the thinning groups them
            // by the whole part of x, which has to be a device column. In layout millimetres a
            // group would be a millimetre wide and the curve would lose detail.
            full.append(g.at(row[0], row[slot + 1]));
        }
        decimateToColumns(full, reduced);
        g.setPen(curveColours()[size_t(slot)], false);
        g.painter().drawPolyline(reduced);
    }
}

// The analysis limits of the printed slots: dashed lines across the plot in the curve's colour,
// where they fall inside it. None are drawn when no limit is set.
void drawLimitLines(GraphPainter& g, const UserRecord& data, const ChartWindow& chart,
                    const std::vector<int>& chosen) {
    for (int slot : chosen) {
        // Slots from kLimitChannels on have no limits to draw, and the test comes before the slot
        // is used as an index into them.
        if (slot >= analysis::kLimitChannels)
            continue;
        const analysis::ChannelLimits& limits = data.AnalysisLimits[size_t(slot)];
        for (const std::optional<double>& limit : {limits.high, limits.low}) {
            if (!limit)
                continue;
            // The limit goes through the same scaling as the samples, so its line lies at the
            // height of a curve point of equal value.
            const std::optional<float> y =
                curveY(static_cast<float>(*limit), chart.chartMax[size_t(slot)],
                       chart.chartMin[size_t(slot)], slot);
            // Layout y grows downwards, so a limit above the plot has a y smaller than kPlotTop. A
            // limit exactly on an edge is still drawn.
            if (!y || *y < kPlotTop || *y > kPlotBottom)
                continue;
            g.setPen(curveColours()[size_t(slot)], true);
            g.line(kPlotLeft, *y, kPlotRight, *y);
        }
    }
}

} // namespace

// The colours are converted once, on the first call, and the reference stays valid for later
// callers.
const std::array<QColor, 4>& curveColours() {
    static const std::array<QColor, 4> colours = [] {
        std::array<QColor, 4> result;
        for (size_t k = 0; k < result.size(); ++k) {
            const history::Rgb& rgb = history::kChannelColours[k];
            result[k] = QColor(rgb.red, rgb.green, rgb.blue);
        }
        return result;
    }();
    return colours;
}

void drawGraphPage(QPainter& painter, const CanvasMetrics& canvas, const GraphPageInput& input) {
    if (!input.data || canvas.widthTwips <= 0 || canvas.heightTwips <= 0)
        return;
    const UserRecord& data = *input.data;
    const ChartWindow& chart = input.chart;
    const int channels = std::clamp<int>(data.ChannelCount, 0, kUsedChannels);
    const std::vector<int> chosen = printedSlots(input.printChannel, channels);

    painter.save();
    GraphPainter g(painter, canvas);
    g.setTextPen(input.text);
    const Captions captions = planCaptions(g, data, chosen);
    const TopBlock block = planTopBlock(g, captions, 5 + int(chosen.size()));
    drawHeader(g, data, chart, chosen, block);
    drawCaptions(g, captions, block);
    drawFrameAndTicks(g);
    g.setTextPen(input.text);
    // The stamp closes the page below the time labels.
    const double timeLabelsBottom =
        kTimeLabelY + lineHeightMm(kScalePointSize, canvas, painter.device(), g.ky());
    drawStampLines(
        painter, canvas, input.stamp, g.kx(), g.ky(),
        placeStampBelow(timeLabelsBottom, canvas, painter.device(), input.stamp, g.ky()));

    const auto positions = timeLabelPositions(chart.viewCount);
    if (positions) {
        drawTimeAxis(g, data, chart, *positions, input.text);
        std::vector<float> table;
        if (fillPointTable(table, data, chart, channels)) {
            drawCurves(g, table, channels, chart.viewCount, chosen);
            drawLimitLines(g, data, chart, chosen);
        }
    }
    g.setTextPen(input.text);
    drawScaleLabels(g, chart, chosen, input.background);
    painter.restore();
}

} // namespace korvalo::print
