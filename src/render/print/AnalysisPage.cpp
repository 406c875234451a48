/*
 * Turns a user record into laid-out report pages once, then paints them one by one, each page
 * saving and restoring the painter's state around its texts and stamp lines.
 */
#include "render/print/AnalysisPage.h"

#include "core/print/PrintUnits.h"
#include "core/state/User.h"
#include "render/print/StampLines.h"

#include <QPagedPaintDevice>
#include <QPainter>

namespace korvalo::print {

AnalysisReportInput analysisReportInputOf(const UserRecord& data) {
    AnalysisReportInput input;
    input.pages = analysisReportPages(data, analysisForPrint(data), data.PrintChannel);
    return input;
}

void drawAnalysisPage(QPainter& painter, const CanvasMetrics& canvas,
                      const AnalysisReportInput& input, int page) {
    if (page < 1 || page > static_cast<int>(input.pages.size()))
        return;
    painter.save();
    painter.setPen(input.text);
    TextWriter writer(painter);
    writer.setPointSize(kBodyPointSize);
    // Copied because the input is const and raiseFoot works on the texts themselves; drawing a
    // page again starts from the unraised layout.
    std::vector<PlacedText> texts = input.pages[size_t(page - 1)];
    const double lift = pageFootLiftMm(canvas, painter.device(), input.stamp, true);
    raiseFoot(texts, lift);
    writePlacedTexts(writer, canvas, texts);
    drawStampLines(painter, canvas, input.stamp, 1.0, 1.0, {lift});
    painter.restore();
}

bool drawAnalysisDocument(QPainter& painter, QPagedPaintDevice& device,
                          const AnalysisReportInput& input) {
    for (int page = 1; page <= static_cast<int>(input.pages.size()); ++page) {
        // The active painter already stands on page 1, so three pages take two newPage calls; one
        // before page 1 would leave a blank sheet.
        if (page > 1 && !device.newPage())
            return false;
        drawAnalysisPage(painter, CanvasMetrics::of(device), input, page);
    }
    return true;
}

} // namespace korvalo::print
