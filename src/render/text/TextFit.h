#pragma once

#include <QFont>
#include <QString>

class QPaintDevice;

namespace korvalo::text {

// The fit rule of every text at a fixed position, on screen and on paper. A text that is wider
// than its box is drawn in the same font at a smaller size, in 0.5 pt steps down to the
// largest step at most 70 % of the base size (10.5 -> 7.0 pt, 9 -> 6.0 pt, 8 -> 5.5 pt); only
// when it is still too wide at that floor is it cut with "…".
inline constexpr double kFitStep = 0.5;
inline constexpr double kFitFloorRatio = 0.7;
// On screen no text is drawn below this size, whatever its base size: it is cut instead.
inline constexpr double kScreenFitFloorPoints = 8.0;

// The smallest size the rule shrinks a base size to.
double fitFloorSize(double basePointSize);

struct FittedText {
    QFont font;       // the base font, or the same font at a smaller size
    QString shown;    // the text as drawn: the whole text, or its start and "…"
    double width = 0; // of `shown` in `font`, in device units
    bool shrunk = false;
    bool elided = false;
    // Drawn other than as given: on screen the full text goes to the tool tip and the
    // accessible name.
    bool changed() const { return shrunk || elided; }
};

// Fits `text` into a box `boxWidth` device units wide (of the device the font measures on,
// the screen when none is given). An empty text or a box of no width fits as it is. A
// `leastPoints` above the rule's own floor stops the shrinking there (the screen's 8 pt).
FittedText fitText(const QString& text, const QFont& base, double boxWidth,
                   const QPaintDevice* device = nullptr, double leastPoints = 0);

// The narrowest box in which fitText draws `text` whole: its width at the smallest size the
// rule tries, with the rule's slack.
double leastWholeWidth(const QString& text, const QFont& base, const QPaintDevice* device = nullptr,
                       double leastPoints = 0);

} // namespace korvalo::text
