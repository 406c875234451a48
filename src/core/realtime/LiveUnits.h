#pragma once

#include "core/realtime/LiveBuffer.h"

#include <QString>
#include <QStringList>

#include <array>

namespace korvalo {

// How the real-time window shows its channels. The live buffer, the online-record files, the
// journal and the recorder always hold °C; with °F on, the temperature channels (unit "°C" or
// "℃") are shown in °F, and their limit boxes are typed in °F.
struct LiveUnits {
    std::array<bool, kLiveSlots> fahrenheit{}; // channel i is shown in °F

    bool inFahrenheit(int channel) const;
    // A stored (°C) value as the views show it: F = C × 9/5 + 32 of the stored float.
    float shown(int channel, float stored) const;
    // The same in the live views' number form (the shortest text of the float).
    QString shownText(int channel, float stored) const;
    // The unit text of a channel as shown: "°F" for a converted channel, else unit.
    QString shownUnit(int channel, const QString& unit) const;
};

// The units of channels with these unit texts, with °F on or off.
LiveUnits liveUnits(const QStringList& channelUnits, bool fahrenheitOn);

// Scale label m (0 top .. 8 bottom) of a channel's fixed scale: the texts of kLiveScaleTexts,
// or the same heights read in °F ("248.00" at the top, "-40" at the bottom).
QString liveScaleText(int m, bool fahrenheit);

// A limit in °C as its box shows it, in the "0.00" form, in °F when asked.
QString shownLimitText(double celsius, bool fahrenheit);

// A limit typed in °F as the text the recorder's limit word is built from: the °C value as a
// double in its shortest exact form, so the only rounding is the word's own. A text that is
// not a number is passed on unchanged and is refused as it would be in °C.
QString celsiusLimitText(const QString& fahrenheitText);
// A °C double in its shortest text that reads back as the same double.
QString exactCelsiusText(double celsius);

} // namespace korvalo
