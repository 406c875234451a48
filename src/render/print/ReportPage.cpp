/*
 * Draws the sheet report page by page. The document call asks for page 1, then a new device page
 * for each later one, and both page functions end in the same routine. That routine lays the texts
 * out, moves headers that would be cut, raises the page foot, and only then writes the texts and
 * the stamp.
 */
#include "render/print/ReportPage.h"

#include "core/print/PrintUnits.h"
#include "core/print/TextBoxes.h"
#include "render/print/StampLines.h"

#include <QPagedPaintDevice>
#include <QPainter>

namespace korvalo::print {

namespace {

// Value column headers 20 mm apart can be wider than that: when one would still be cut at the
// smallest size, the headers of odd columns move one row up, so each header has the room of
// two columns on its row.
void liftCutHeaders(std::vector<PlacedText>& texts, const TextWriter& writer,
                    const CanvasMetrics& canvas) {
    const std::vector<double> widths = rowBoxWidths(texts, textRightMm(canvas));
    bool cut = false;
    for (size_t i = 0; i < texts.size(); ++i)
        if (texts[i].valueColumn >= 0)
            cut = cut ||
                  writer.fit(texts[i].text, widths[i] * kTwipsPerMm * canvas.dotsPerTwipX).elided;
    if (!cut)
        return;
    // Texts outside the value columns carry a negative valueColumn, whose remainder is never 1 in
    // C++, so they stay in place; columns 1, 3 and 5 move, 0, 2 and 4 don't.
    for (PlacedText& text : texts)
        if (text.valueColumn % 2 == 1)
            text.yMm -= kReportRowStep;
}

void drawPage(QPainter& painter, const CanvasMetrics& canvas, const ReportInput& input, int page) {
    if (!input.data)
        return;
    std::vector<PlacedText> texts =
        reportPageTexts(*input.data, input.start, input.pagination, page);
    if (texts.empty())
        return;
    painter.save();
    painter.setPen(input.text);
    TextWriter writer(painter);
    writer.setPointSize(kBodyPointSize);
    liftCutHeaders(texts, writer, canvas);
    // Texts and stamp take the same lift, so the page number and the stamp lines keep their
    // distance.
    const double lift = pageFootLiftMm(canvas, painter.device(), input.stamp, true);
    raiseFoot(texts, lift);
    writePlacedTexts(writer, canvas, texts);
    drawStampLines(painter, canvas, input.stamp, 1.0, 1.0, {lift});
    painter.restore();
}

} // namespace

void drawReportFirstPage(QPainter& painter, const CanvasMetrics& canvas, const ReportInput& input) {
    drawPage(painter, canvas, input, 1);
}

void drawReportPage(QPainter& painter, const CanvasMetrics& canvas, const ReportInput& input,
                    int page) {
    if (page >= 2)
        drawPage(painter, canvas, input, page);
}

bool drawReportDocument(QPainter& painter, QPagedPaintDevice& device, const ReportInput& input) {
    drawReportFirstPage(painter, CanvasMetrics::of(device), input);
    for (int page = 2; page <= input.pagination.Print_Pages; ++page) {
        // Page 1 uses the page the device already has, so three pages take two newPage() calls; a
        // refusal leaves the earlier pages drawn.
        if (!device.newPage())
            return false;
        drawReportPage(painter, CanvasMetrics::of(device), input, page);
    }
    return true;
}

} // namespace korvalo::print
