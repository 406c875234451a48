/*
 * Turns a live-values reply into one float per channel and judges those floats against the texts
 * of the limit boxes. The check works on whatever precision it is given, so callers pass the
 * unrounded values and use liveStoredValue only for what they keep.
 */
#include "core/realtime/LiveLimits.h"

#include "core/analysis/Fahrenheit.h"
#include "core/link/DownloadBlocks.h"
#include "core/link/Replies.h"

#include <QLocale>
#include <optional>

#include <charconv>

namespace korvalo {

std::vector<float> liveReplyValues(const QByteArray& reply, int channels) {
    std::vector<float> values;
    for (const uint16_t word : decodeLiveValues(reply, channels).valueWords)
        values.push_back(static_cast<float>(storedWordValue(word)));
    return values;
}

namespace {
// A limit box's number in °C as a 32-bit float; nothing when the text is not a number.
std::optional<float> limitNumber(const QString& text, bool fahrenheit) {
    bool ok = false;
    // The C locale makes the decimal sign a point whatever the system language; an empty text
    // fails here too.
    const double value = QLocale::c().toDouble(text.trimmed(), &ok);
    if (!ok)
        return std::nullopt;
    return static_cast<float>(fahrenheit ? analysis::fahrenheitToCelsius(value) : value);
}
} // namespace

float liveStoredValue(float value) {
    return roundToHundredths(value);
}

QString shortestFloatText(float value) {
    char text[32];
    // to_chars writes no terminating zero, so the length comes from result.ptr.
    const auto result = std::to_chars(text, text + sizeof text, value);
    return QString::fromLatin1(text, static_cast<int>(result.ptr - text));
}

LimitCheck checkLiveLimits(const std::vector<float>& values, const QStringList& upTexts,
                           const QStringList& downTexts, const QStringList& channelNames,
                           const LiveUnits& boxUnits) {
    LimitCheck check;
    for (size_t i = 0; i < values.size(); ++i) {
        const int at = static_cast<int>(i);
        const bool fahrenheit = boxUnits.inFahrenheit(at);
        const auto up = limitNumber(upTexts.value(at), fahrenheit);
        const auto down = limitNumber(downTexts.value(at), fahrenheit);
        // A text list shorter than values yields empty texts, which are no numbers, so such a
        // channel counts as out of range.
        const bool outside = !up || !down || values[i] > *up || values[i] < *down;
        if (outside) {
            check.out = true;
            check.message += channelNames.value(at) + QStringLiteral("Out Of Range    ");
        }
    }
    return check;
}

} // namespace korvalo
