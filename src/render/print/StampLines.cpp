/*
 * Places and draws the stamp lines that close a page. Callers first get a lift from one of the two
 * placement functions, depending on whether the stamp follows a page foot or must fit under other
 * text, and then pass it on for drawing. All three take the lines from stampTexts, so measuring
 * and drawing agree on their number.
 */
#include "render/print/StampLines.h"

#include "core/print/PrintUnits.h"
#include "core/print/StampLayout.h"
#include "render/text/TextFit.h"

#include <QPainter>

#include <algorithm>

namespace korvalo::print {

void drawStampLines(QPainter& painter, const CanvasMetrics& canvas, const OutputStamp& stamp,
                    double kx, double ky, const StampPlacement& placement) {
    const std::vector<PlacedText> texts = stampTexts(stamp);
    if (texts.empty())
        return;
    painter.save();
    TextWriter writer(painter);
    writer.setPointSize(placement.pointSize);
    const double rightMm =
        std::min(canvasWidthMm(canvas, kx) - kStampRightMarginMm, textRightMm(canvas, kx));
    for (size_t k = 0; k < texts.size(); ++k) {
        const PlacedText& text = texts[k];
        const double roomMm = rightMm - text.xMm;
        const double y = kStampFirstY + placement.stepMm * double(k) - placement.liftMm;
        // The room is in layout millimetres, so it is stretched by kx like the position before it
        // becomes device units.
        writer.write(canvas.at(text.xMm, y, kx, ky), text.text,
                     roomMm * kTwipsPerMm * kx * canvas.dotsPerTwipX);
    }
    painter.restore();
}

double pageFootLiftMm(const CanvasMetrics& canvas, const QPaintDevice* device,
                      const OutputStamp& stamp, bool hasPageNumber, double ky) {
    const std::vector<PlacedText> texts = stampTexts(stamp);
    // The stamp stands below the page number, so when there is one its last line alone decides the
    // lift.
    if (!texts.empty())
        return footLiftMm(texts.back().yMm, kStampPointSize, canvas, device, ky);
    return hasPageNumber ? footLiftMm(kPageNumberY, kBodyPointSize, canvas, device, ky) : 0.0;
}

StampPlacement placeStampBelow(double ceilingMm, const CanvasMetrics& canvas,
                               const QPaintDevice* device, const OutputStamp& stamp, double ky) {
    const auto lines = double(stampTexts(stamp).size());
    StampPlacement placement;
    if (lines == 0)
        return placement;
    const double bottom = textBottomMm(canvas, ky);
    for (double size = kStampPointSize; size >= text::fitFloorSize(kStampPointSize) - 1e-9;
         size -= text::kFitStep) {
        const double line = lineHeightMm(size, canvas, device, ky);
        // Each size is tried at the normal row step first, then at its own line height, before the
        // size shrinks.
        for (const double step : {kReportRowStep, line}) {
            // The lift is what the last line's lower edge exceeds the bottom by: three lines from
            // 280 at step 5, 4 high, end at 294, so a bottom at 290 gives 4.
            placement = {std::max(0.0, kStampFirstY + (lines - 1) * step + line - bottom), size,
                         step};
            if (kStampFirstY - placement.liftMm >= ceilingMm)
                return placement;
        }
    }
    // Nothing fitted, so the last try stands: smallest size, tightest step.
    return placement;
}

} // namespace korvalo::print
