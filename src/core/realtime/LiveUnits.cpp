/*
 * Converts between the °C that is stored and the °F that may be shown or typed. liveUnits decides
 * once per channel, and the views then ask the resulting LiveUnits for each value. Limits go both
 * ways: to the box with two decimals, from the box to °C without rounding.
 */
#include "core/realtime/LiveUnits.h"

#include "core/analysis/DatasetAnalysis.h"
#include "core/analysis/Fahrenheit.h"
#include "core/history/ValueText.h"
#include "core/link/LimitWord.h"
#include "core/realtime/LiveChart.h"
#include "core/realtime/LiveChartGeometry.h"
#include "core/realtime/LiveLimits.h"

#include <charconv>

namespace korvalo {

bool LiveUnits::inFahrenheit(int channel) const {
    // A channel outside the slots counts as not converted, so callers may pass any index.
    return channel >= 0 && channel < kLiveSlots && fahrenheit[static_cast<size_t>(channel)];
}

float LiveUnits::shown(int channel, float stored) const {
    return inFahrenheit(channel) ? static_cast<float>(analysis::celsiusToFahrenheit(stored))
                                 : stored;
}

QString LiveUnits::shownText(int channel, float stored) const {
    return shortestFloatText(shown(channel, stored));
}

QString LiveUnits::shownUnit(int channel, const QString& unit) const {
    return inFahrenheit(channel) ? analysis::fahrenheitUnit() : unit;
}

LiveUnits liveUnits(const QStringList& channelUnits, bool fahrenheitOn) {
    LiveUnits units;
    if (!fahrenheitOn)
        return units;
    // Channels without a unit text keep false and stay as stored.
    for (int i = 0; i < kLiveSlots && i < channelUnits.size(); ++i)
        units.fahrenheit[static_cast<size_t>(i)] = analysis::isTemperatureUnit(channelUnits[i]);
    return units;
}

QString liveScaleText(int m, bool fahrenheit) {
    if (!fahrenheit)
        return QString::fromLatin1(kLiveScaleTexts[static_cast<size_t>(m)]);
    // The scale's heights stay; only their reading changes. The top keeps its two decimals.
    const double celsius = kLiveScaleTop - m * (kLiveScaleTop - kLiveScaleBottom) / 8.0;
    // m walks down the scale in eighths of its span; label 1 is 100 °C and reads "212".
    const double value = analysis::celsiusToFahrenheit(celsius);
    return m == 0 ? history::fixed2Text(value) : QString::number(qRound(value));
}

QString shownLimitText(double celsius, bool fahrenheit) {
    // Rounding hides small conversion remainders: 37.78 °C is 100.004 °F and shows as "100.00".
    return history::fixed2Text(fahrenheit ? analysis::celsiusToFahrenheit(celsius) : celsius);
}

QString exactCelsiusText(double celsius) {
    char text[40];
    // Without a format or precision, to_chars gives the fewest digits that restore the same
    // double; 40 characters hold any of them.
    const auto written = std::to_chars(text, text + sizeof text, celsius);
    return QString::fromLatin1(text, static_cast<qsizetype>(written.ptr - text));
}

QString celsiusLimitText(const QString& fahrenheitText) {
    const std::optional<double> fahrenheit = parseDecimalNumber(fahrenheitText);
    if (!fahrenheit)
        return fahrenheitText;
    // 100 °F goes on as 37.777... with all its digits, not as 37.78, which would round once too
    // often.
    return exactCelsiusText(analysis::fahrenheitToCelsius(*fahrenheit));
}

} // namespace korvalo
