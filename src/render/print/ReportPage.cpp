#include "render/print/ReportPage.h"

#include "core/print/PrintUnits.h"

#include <QPagedPaintDevice>
#include <QPainter>

namespace korvalo::print {

namespace {

void drawPage(QPainter& painter, const CanvasMetrics& canvas, const ReportInput& input, int page) {
    if (!input.data)
        return;
    const std::vector<PlacedText> texts =
        reportPageTexts(*input.data, input.start, input.pagination, page);
    if (texts.empty())
        return;
    painter.save();
    painter.setPen(input.text);
    TextWriter writer(painter);
    writer.setPointSize(kBodyPointSize);
    for (const PlacedText& item : texts)
        writer.write(canvas.at(item.xMm, item.yMm), item.text);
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
        if (!device.newPage())
            return false;
        drawReportPage(painter, CanvasMetrics::of(device), input, page);
    }
    return true;
}

} // namespace korvalo::print
