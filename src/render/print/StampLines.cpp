#include "render/print/StampLines.h"

#include "core/print/PrintUnits.h"
#include "core/print/StampLayout.h"

#include <QPainter>

#include <algorithm>

namespace korvalo::print {

void drawStampLines(QPainter& painter, const CanvasMetrics& canvas, const OutputStamp& stamp,
                    double kx, double ky, double liftMm) {
    const std::vector<PlacedText> texts = stampTexts(stamp);
    if (texts.empty())
        return;
    painter.save();
    TextWriter writer(painter);
    writer.setPointSize(kStampPointSize);
    const double rightMm =
        std::min(canvasWidthMm(canvas, kx) - kStampRightMarginMm, textRightMm(canvas, kx));
    for (const PlacedText& text : texts) {
        const double roomMm = rightMm - text.xMm;
        writer.write(canvas.at(text.xMm, text.yMm - liftMm, kx, ky), text.text,
                     roomMm * kTwipsPerMm * kx * canvas.dotsPerTwipX);
    }
    painter.restore();
}

double pageFootLiftMm(const CanvasMetrics& canvas, const QPaintDevice* device,
                      const OutputStamp& stamp, bool hasPageNumber, double ky) {
    const std::vector<PlacedText> texts = stampTexts(stamp);
    if (!texts.empty())
        return footLiftMm(texts.back().yMm, kStampPointSize, canvas, device, ky);
    return hasPageNumber ? footLiftMm(kPageNumberY, kBodyPointSize, canvas, device, ky) : 0.0;
}

} // namespace korvalo::print
