#include "render/print/StampLines.h"

#include "core/print/PrintUnits.h"
#include "core/print/StampLayout.h"

#include <QPainter>

namespace korvalo::print {

void drawStampLines(QPainter& painter, const CanvasMetrics& canvas, const OutputStamp& stamp,
                    double kx, double ky) {
    const std::vector<PlacedText> texts = stampTexts(stamp);
    if (texts.empty())
        return;
    painter.save();
    TextWriter writer(painter);
    writer.setPointSize(kStampPointSize);
    for (const PlacedText& text : texts) {
        const double roomMm = canvasWidthMm(canvas, kx) - text.xMm - kStampRightMarginMm;
        writer.write(canvas.at(text.xMm, text.yMm, kx, ky), text.text,
                     roomMm * kTwipsPerMm * kx * canvas.dotsPerTwipX);
    }
    painter.restore();
}

} // namespace korvalo::print
