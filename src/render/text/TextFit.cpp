#include "render/text/TextFit.h"

#include <QFontMetricsF>

#include <algorithm>
#include <cmath>

namespace korvalo::text {

namespace {

QFontMetricsF metricsOf(const QFont& font, const QPaintDevice* device) {
    // QFontMetricsF takes a non-const device but only reads its resolution.
    return device ? QFontMetricsF(font, const_cast<QPaintDevice*>(device)) : QFontMetricsF(font);
}

QFont atSize(const QFont& base, double pointSize) {
    QFont font = base;
    font.setPointSizeF(pointSize);
    return font;
}

// Drawn glyph runs can come out a fraction of a device unit wider than the measured advance
// (hinting); a text keeps this much room so that what is drawn stays in its box.
constexpr double kFitSlack = 1.0;

// The smallest size fitText tries for a base size: the last of its steps at or above the floor.
double leastTriedSize(double baseSize, double leastPoints) {
    const double floor = std::max(fitFloorSize(baseSize), leastPoints);
    double least = baseSize;
    for (double size = baseSize - kFitStep; size >= floor - 1e-9; size -= kFitStep)
        least = size;
    return least;
}

} // namespace

double fitFloorSize(double basePointSize) {
    // A hair of tolerance so that 70 % of a size that is a whole number of steps lands on it.
    return std::floor(basePointSize * kFitFloorRatio / kFitStep + 1e-9) * kFitStep;
}

FittedText fitText(const QString& text, const QFont& base, double boxWidth,
                   const QPaintDevice* device, double leastPoints) {
    FittedText fitted{base, text, metricsOf(base, device).horizontalAdvance(text)};
    if (text.isEmpty() || !(boxWidth > 0))
        return fitted;
    const double room = std::max(boxWidth - kFitSlack, 0.0);
    if (fitted.width <= room)
        return fitted;
    const double baseSize = base.pointSizeF();
    const double floor = std::max(fitFloorSize(baseSize), leastPoints);
    for (double size = baseSize - kFitStep; size >= floor - 1e-9; size -= kFitStep) {
        const QFont font = atSize(base, size);
        const double width = metricsOf(font, device).horizontalAdvance(text);
        fitted.font = font;
        fitted.width = width;
        fitted.shrunk = true;
        if (width <= room)
            return fitted;
    }
    const QFontMetricsF metrics = metricsOf(fitted.font, device);
    fitted.shown = metrics.elidedText(text, Qt::ElideRight, room);
    fitted.width = metrics.horizontalAdvance(fitted.shown);
    fitted.elided = true;
    return fitted;
}

double leastWholeWidth(const QString& text, const QFont& base, const QPaintDevice* device,
                       double leastPoints) {
    if (text.isEmpty())
        return 0;
    const QFont least = atSize(base, leastTriedSize(base.pointSizeF(), leastPoints));
    return metricsOf(least, device).horizontalAdvance(text) + kFitSlack;
}

} // namespace korvalo::text
