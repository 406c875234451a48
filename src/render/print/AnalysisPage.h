#pragma once

#include "core/archive/OutputStamp.h"
#include "core/print/AnalysisReportLayout.h"
#include "render/print/PrintCanvas.h"

#include <QColor>

class QPagedPaintDevice;
class QPainter;

namespace korvalo::print {

// What the analysis report prints: its pages, laid out beforehand.
struct AnalysisReportInput {
    AnalysisPages pages;
    QColor text = Qt::black;
    OutputStamp stamp; // closes every page when set
};

// The analysis report's input from the record: the analysis of the whole dataset and the
// channels chosen in the print dialog.
AnalysisReportInput analysisReportInputOf(const UserRecord& data);

// Page page (1 .. pages.size()) of the report; nothing for another page.
void drawAnalysisPage(QPainter& painter, const CanvasMetrics& canvas,
                      const AnalysisReportInput& input, int page);

// Every page on a paged device the painter is active on. False when the device refused a new
// page.
bool drawAnalysisDocument(QPainter& painter, QPagedPaintDevice& device,
                          const AnalysisReportInput& input);

} // namespace korvalo::print
