#include "core/link/LimitWord.h"

#include <QLocale>
#include <QRegularExpression>

#include <cmath>

namespace korvalo {

namespace {

// The largest and smallest words whose value survives a write and a read unchanged.
constexpr int kHighestLimitWord = 32768;
constexpr int kLowestLimitWord = -32767;

} // namespace

double recorderWordValue(uint16_t word) {
    return word <= 32768 ? word / 256.0 : (int(word) - 65536) / 256.0;
}

std::optional<uint16_t> limitWordFromValue(double value) {
    if (!std::isfinite(value))
        return std::nullopt;
    const double scaled = std::nearbyint(value * 256.0); // halves to even
    if (scaled < kLowestLimitWord || scaled > kHighestLimitWord)
        return std::nullopt;
    int word = static_cast<int>(scaled);
    if (word < 0)
        word += 65536;
    return static_cast<uint16_t>(word);
}

std::optional<double> parseDecimalNumber(const QString& text) {
    // Plain decimal notation only: no hex, no "inf"/"nan", no thousands separators.
    static const QRegularExpression decimal(
        QStringLiteral(R"(^[+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?$)"));
    const QString trimmed = text.trimmed();
    if (!decimal.match(trimmed).hasMatch())
        return std::nullopt;
    bool ok = false;
    const double value = QLocale::c().toDouble(trimmed, &ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<uint16_t> limitWordFromText(const QString& text) {
    const std::optional<double> value = parseDecimalNumber(text);
    if (!value)
        return std::nullopt;
    return limitWordFromValue(*value);
}

QString limitErrorMessage(int channel, bool upLimit) {
    return QStringLiteral("Channel No.") + QString::number(channel) +
           (upLimit ? QStringLiteral("Up Limit Error") : QStringLiteral("Down Limit Error"));
}

} // namespace korvalo
