/*
 * Converts between date-time values and a fixed 19-character text. Parsing and writing of the six
 * numbers share one table of digit positions, so both agree on the layout. The QDateTime overloads
 * go through Qt format strings instead, which must describe the same layout.
 */
#include "core/state/DateTimeText.h"

#include <array>
#include <cstddef>

namespace korvalo {

namespace {

// Where each field's digits start in "YYYY-MM-DD HH:MM:SS", and how many there are.
struct FieldPlace {
    qsizetype from;
    qsizetype length;
};
constexpr std::array<FieldPlace, 6> kFieldPlaces = {
    {{0, 4}, {5, 2}, {8, 2}, {11, 2}, {14, 2}, {17, 2}}};
constexpr qsizetype kTextLength = 19;

// The digits of text[place] as a number, or -1 when any of them is not an ASCII digit.
int digitsAt(QStringView text, FieldPlace place) {
    int value = 0;
    for (qsizetype i = place.from; i < place.from + place.length; ++i) {
        // Comparing with '0' to '9' keeps out digits of other scripts, which QChar::isDigit would
        // accept.
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9')
            return -1;
        value = value * 10 + (c - u'0');
    }
    return value;
}

// Reads up to index 16 without a check, so the caller must make sure of the length first.
bool separatorsAt(QStringView text, char16_t date, char16_t middle, char16_t time) {
    return text[4] == date && text[7] == date && text[10] == middle && text[13] == time &&
           text[16] == time;
}

QString fieldsText(const DateTimeFields& fields, char16_t timeSeparator) {
    std::array<char16_t, kTextLength> text{};
    const std::array<int, 6> numbers = {fields.year, fields.month,  fields.day,
                                        fields.hour, fields.minute, fields.second};
    for (size_t f = 0; f < numbers.size(); ++f) {
        int value = numbers[f];
        const FieldPlace place = kFieldPlaces[f];
        // Digits are filled from the last place backwards, which pads with zeros by itself. Month
        // 7 has its place at 5 with length 2: index 6 gets '7', the value becomes 0 and index 5
        // gets '0'.
        for (qsizetype i = place.from + place.length - 1; i >= place.from; --i, value /= 10)
            text[static_cast<size_t>(i)] = static_cast<char16_t>(u'0' + value % 10);
    }
    text[4] = text[7] = u'-';
    text[10] = u' ';
    text[13] = text[16] = timeSeparator;
    return QStringView(text.data(), kTextLength).toString();
}

} // namespace

QString dateTimeText(const QDateTime& value) {
    // An invalid QDateTime gives an empty text.
    return value.toString(dateTimeTextFormat());
}

QString dateTimeTextFormat() {
    return QStringLiteral("yyyy-MM-dd HH:mm:ss");
}

std::optional<DateTimeFields> parseDateTimeText(QStringView text) {
    // The length must be tested first: the separator test and digitsAt index the text directly.
    if (text.size() != kTextLength || !separatorsAt(text, u'-', u' ', u':'))
        return std::nullopt;
    std::array<int, 6> numbers{};
    for (size_t f = 0; f < numbers.size(); ++f) {
        numbers[f] = digitsAt(text, kFieldPlaces[f]);
        if (numbers[f] < 0)
            return std::nullopt;
    }
    const DateTimeFields fields{numbers[0], numbers[1], numbers[2],
                                numbers[3], numbers[4], numbers[5]};
    // No lower bounds are needed for the time, as digitsAt gives no negative number but -1, which
    // was refused above. QDate::isValid refuses the year 0000 and days such as 30 February. A leap
    // second written as 60 is refused too.
    if (!QDate::isValid(fields.year, fields.month, fields.day) || fields.hour > 23 ||
        fields.minute > 59 || fields.second > 59)
        return std::nullopt;
    return fields;
}

QString fileNameTimeText(const QDateTime& value) {
    // Must match what fieldsText writes with '-' as the time separator, so that both overloads
    // name a file alike.
    return value.toString(QStringLiteral("yyyy-MM-dd HH-mm-ss"));
}

QString dateTimeText(const DateTimeFields& fields) {
    return fieldsText(fields, u':');
}

QString fileNameTimeText(const DateTimeFields& fields) {
    return fieldsText(fields, u'-');
}

} // namespace korvalo
