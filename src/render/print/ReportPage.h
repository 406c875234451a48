#pragma once

#include "core/archive/OutputStamp.h"
#include "core/print/ReportLayout.h"
#include "render/print/PrintCanvas.h"

#include <QColor>

class QPagedPaintDevice;
class QPainter;

namespace korvalo::print {

// What the report shows: the dataset, the first sample of the chart window, the pagination.
struct ReportInput {
    const UserRecord* data = nullptr;
    int32_t start = 0;
    ReportPagination pagination;
    QColor text = Qt::black;
    OutputStamp stamp; // closes every page when set
};

// Page 1 of the sheet report (header block, statistics, first rows, page number).
void drawReportFirstPage(QPainter& painter, const CanvasMetrics& canvas, const ReportInput& input);
// Page p >= 2; draws nothing for a page beyond Print_Pages.
void drawReportPage(QPainter& painter, const CanvasMetrics& canvas, const ReportInput& input,
                    int page);

// Pages 1 .. Print_Pages on a paged device the painter is active on, starting a new page
// before each page after the first. False when the device refused a new page.
bool drawReportDocument(QPainter& painter, QPagedPaintDevice& device, const ReportInput& input);

} // namespace korvalo::print
