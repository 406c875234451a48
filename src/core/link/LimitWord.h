#pragma once

#include <QString>
#include <QStringView>

#include <cstdint>
#include <optional>

namespace korvalo {

// Recorder words for measured values and alarm limits: signed fixed point with 8 fraction bits.

// Word -> value: w / 256 up to 32768, (w - 65536) / 256 above (so 0x8000 reads as +128).
double recorderWordValue(uint16_t word);

// Value -> word: value x 256 rounded half to even, plus 65536 when negative. Only values whose
// word reads back as the same value are accepted: the rounded word must lie in -32767 .. 32768
// (just above -128 .. 128; -128 itself would come back as +128). Anything else gives nullopt.
std::optional<uint16_t> limitWordFromValue(double value);

// The limit text -> word: the text must be a decimal number (surrounding blanks allowed) in the
// accepted range; otherwise nullopt.
std::optional<uint16_t> limitWordFromText(const QString& text);

// Whether a text is a plain decimal number, without blanks: an optional sign, digits with an
// optional point and more digits (or a point and digits), an optional exponent. Linear time.
bool isDecimalNumberText(QStringView text);

// Whether a text is a decimal number (blanks around it allowed), and its value.
std::optional<double> parseDecimalNumber(const QString& text);

// The message of a rejected limit text: "Channel No." + channel + "Up Limit Error" or
// "Down Limit Error".
QString limitErrorMessage(int channel, bool upLimit);

} // namespace korvalo
