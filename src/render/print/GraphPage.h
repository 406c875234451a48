#pragma once

#include "core/archive/OutputStamp.h"
#include "core/print/ChartWindow.h"
#include "render/print/PrintCanvas.h"

#include <QColor>

#include <array>

class QPainter;

namespace korvalo::print {

// What the graph page shows: the dataset, the chart's window and scales, the slots chosen in
// the print dialog (PrintChannel(i + 1) >= 1 prints slot i).
struct GraphPageInput {
    const UserRecord* data = nullptr;
    ChartWindow chart;
    std::array<int16_t, 5> printChannel{};
    QColor text = Qt::black;
    QColor background = Qt::white; // the paper's, behind the scale numbers inside the plot
    OutputStamp stamp;             // below the time axis when set
};

// Curve colours of channel slots 0 .. 3, the historical chart's own.
const std::array<QColor, 4>& curveColours();

// The whole graph page, stretched to the canvas. It stops silently where the window gives no
// time axis (a single sample) or a scale has no height; what was drawn before stays.
void drawGraphPage(QPainter& painter, const CanvasMetrics& canvas, const GraphPageInput& input);

} // namespace korvalo::print
