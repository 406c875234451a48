/*
 * Draws the pages of a release report from a layout prepared beforehand: body text, rules, footer
 * and, where the page has one, the chart. releaseReportInputOf pairs a report with its laid out
 * pages, drawReleaseDocument steps the device from page to page, and drawReleasePage draws a
 * single page. The chart is computed anew from the report each time its page is drawn, and it
 * shares the page's painter, including any shrinking applied for the footer.
 */
#include "render/print/ReleasePage.h"

#include "core/print/PrintUnits.h"
#include "core/print/ReleaseChart.h"
#include "render/chart/ChartPainter.h"

#include <QPagedPaintDevice>
#include <QPainter>

#include <algorithm>

namespace korvalo::print {

namespace {

// The stroke before each curve's caption.
constexpr double kSwatchMm = 8.0;
// The stroke is horizontal, so this is its thickness, which is why it is converted with the
// vertical resolution.
constexpr double kSwatchWidthMm = 0.8;

// The unit a channel's curve is drawn in: the analysis's, which says °F where it converted.
QString shownUnit(const report::ReleaseReport& report, int slot, const QString& stored) {
    // A slot past the end of the analysis's channels falls back to the unit stored with the
    // channel.
    const std::vector<analysis::ChannelAnalysis>& channels = report.review.analysis.channels;
    return size_t(slot) < channels.size() ? channels[size_t(slot)].unit : stored;
}

void drawChart(QPainter& painter, const CanvasMetrics& canvas, const ReleaseReportInput& input,
               const ReleaseChartBox& box) {
    const report::ReleaseReport& report = *input.report;
    if (!report.ok)
        return;
    const DatasetView& ranged = report.ranged->view();
    // The plot is sized in twips, and the same two numbers go to releaseChart and to the picture
    // drawn below, so that both work in one coordinate system.
    const double plotW = box.plotWidthMm * kTwipsPerMm;
    const double plotH = box.plotHeightMm * kTwipsPerMm;
    const std::vector<int> curveSlots =
        releaseChartSlots(input.report->content.printChannel, ranged.ChannelCount);
    const ReleaseChart chart = releaseChart(ranged, report.profile, report.review.analysis,
                                            curveSlots, plotW, plotH, report.fahrenheit);

    TextWriter writer(painter);
    writer.setPointSize(kReleaseBodyPointSize);
    const double right = textRightMm(canvas);
    // Each caption follows a stroke of its curve's colour: a light colour (yellow) is no text
    // colour on paper.
    const double textLeft = box.plotLeftMm + kSwatchMm + 2.0;
    const double boxWidth = (right - textLeft) * kTwipsPerMm * canvas.dotsPerTwipX;
    // k counts caption rows, while slot picks the channel's name, scale and colour. With slots 0
    // and 2 chosen, slot 2 stands in the second row and its caption gets the number 3.
    for (size_t k = 0; k < chart.curveSlots.size(); ++k) {
        const int slot = chart.curveSlots[k];
        const ChannelRecord& info = ranged.ChannelInfo[size_t(slot)];
        const history::ChannelScale& scale = chart.scales[size_t(slot)];
        const double top = box.captionTopMm + kReleaseRowStep * double(k);
        const double middle = top + kReleaseRowStep / 2.0 - 0.3;
        painter.setPen(
            QPen(chart::channelColour(slot), kSwatchWidthMm * kTwipsPerMm * canvas.dotsPerTwipY));
        painter.drawLine(canvas.at(box.plotLeftMm, middle),
                         canvas.at(box.plotLeftMm + kSwatchMm, middle));
        painter.setPen(input.text);
        writer.write(canvas.at(textLeft, top),
                     releaseChartCaption(slot + 1, info.Name, shownUnit(report, slot, info.Unit),
                                         scale.hi, scale.lo),
                     boxWidth);
    }

    // Within this save and restore one painter unit is a twip and the origin is the plot's top
    // left corner. The time labels after it are placed in device units again, so they must stay
    // outside.
    painter.save();
    painter.translate(canvas.at(box.plotLeftMm, box.plotTopMm));
    painter.scale(canvas.dotsPerTwipX, canvas.dotsPerTwipY);
    chart::ChartPicture picture;
    picture.plot = QSizeF(plotW, plotH);
    // The picture only points to the curve points; chart owns them and has to live until the draw
    // call returns.
    picture.points = &chart.points;
    picture.limits = chart.limits;
    picture.shades = chart.shades;
    chart::draw(painter, picture);
    // A pen of width 0 is cosmetic, so the frame stays one device dot wide despite the scaling.
    // Without NoBrush a brush left set would fill the rectangle over the curves.
    painter.setPen(QPen(Qt::black, 0));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRectF(QPointF(0, 0), picture.plot));
    painter.restore();

    // The range's first, middle and last time under the plot's left, centre and right.
    painter.setPen(input.text);
    const double y = box.timeLabelsTopMm();
    // Each label may take a third of the plot, which keeps the three apart: on a plot 150 mm wide
    // the first stays within 0 to 50 mm, the middle one within 50 to 100 and the last within 100
    // to 150.
    const double third = box.plotWidthMm / 3.0;
    const double unit = kTwipsPerMm * canvas.dotsPerTwipX;
    writer.write(canvas.at(box.plotLeftMm, y), chart.firstTime, third * unit);
    // Only the width is needed, so the position is left at the origin. The text and box match
    // those of the write below, which makes the centring fit what is drawn.
    const double middleWidth = writer.drawnRect({}, chart.middleTime, third * unit).width();
    writer.write(canvas.at(box.plotLeftMm + box.plotWidthMm / 2.0, y) - QPointF(middleWidth / 2, 0),
                 chart.middleTime, third * unit);
    const double lastWidth = writer.drawnRect({}, chart.lastTime, third * unit).width();
    writer.write(canvas.at(box.plotLeftMm + box.plotWidthMm, y) - QPointF(lastWidth, 0),
                 chart.lastTime, third * unit);
}

} // namespace

ReleaseReportInput releaseReportInputOf(const report::ReleaseReport& report) {
    ReleaseReportInput input;
    // The input keeps the address of the report, so the report must outlive it.
    input.report = &report;
    input.pages = releaseReportPages(report.content);
    return input;
}

void drawReleasePage(QPainter& painter, const CanvasMetrics& canvas,
                     const ReleaseReportInput& input, int page) {
    if (page < 1 || page > static_cast<int>(input.pages.size()))
        return;
    const ReleasePage& laid = input.pages[size_t(page - 1)];
    painter.save();
    // A printer whose margin reaches over the footer gets the whole page a little smaller, so
    // that the footer stays below the body.
    if (!laid.foot.empty()) {
        // The last foot entry is taken as the lowest line. If it ends at 290 mm where text must
        // end by 284.2, everything is scaled by 0.98; the cap at 1.0 means a page is never
        // enlarged.
        const double footBottom =
            laid.foot.back().yMm + lineHeightMm(kReleaseFootPointSize, canvas, painter.device());
        const double scale = std::min(1.0, textBottomMm(canvas) / footBottom);
        painter.scale(scale, scale);
    }
    painter.setPen(input.text);
    TextWriter writer(painter);
    writer.setPointSize(kReleaseBodyPointSize);
    writePlacedTexts(writer, canvas, laid.body);
    painter.setPen(QPen(input.text, 0));
    for (const PlacedRule& rule : laid.rules)
        painter.drawLine(canvas.at(rule.x1Mm, rule.yMm), canvas.at(rule.x2Mm, rule.yMm));
    painter.setPen(input.text);
    writer.setPointSize(kReleaseFootPointSize);
    writePlacedTexts(writer, canvas, laid.foot);
    if (laid.chart && input.report)
        drawChart(painter, canvas, input, *laid.chart);
    painter.restore();
}

bool drawReleaseDocument(QPainter& painter, QPagedPaintDevice& device,
                         const ReleaseReportInput& input) {
    for (int page = 1; page <= static_cast<int>(input.pages.size()); ++page) {
        // The painter already stands on the first page, so a new one is requested only from page 2
        // on. A refusal ends the document with the earlier pages drawn.
        if (page > 1 && !device.newPage())
            return false;
        drawReleasePage(painter, CanvasMetrics::of(device), input, page);
    }
    return true;
}

} // namespace korvalo::print
