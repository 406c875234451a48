#pragma once

#include "core/print/ReleaseReportLayout.h"
#include "core/report/ReleaseReport.h"
#include "render/print/PrintCanvas.h"

#include <QColor>

#include <vector>

class QPagedPaintDevice;
class QPainter;

namespace korvalo::print {

// What the release report prints: the report and its pages, laid out beforehand.
struct ReleaseReportInput {
    const report::ReleaseReport* report = nullptr;
    std::vector<ReleasePage> pages;
    QColor text = Qt::black;
};

ReleaseReportInput releaseReportInputOf(const report::ReleaseReport& report);

// Page page (1 .. pages.size()); nothing for another page.
void drawReleasePage(QPainter& painter, const CanvasMetrics& canvas,
                     const ReleaseReportInput& input, int page);

// Every page on a paged device the painter is active on. False when the device refused a new
// page.
bool drawReleaseDocument(QPainter& painter, QPagedPaintDevice& device,
                         const ReleaseReportInput& input);

} // namespace korvalo::print
