/*
 * Checks the conversion between date-time text and its fields, in both directions.
 * parseDateTimeText accepts one fixed form, and what it accepts must come out of dateTimeText
 * unchanged. The fields and QDateTime values are then turned into the text form and the file name
 * form, which differ in the separators of the time.
 */
#include "core/state/DateTimeText.h"

#include <gtest/gtest.h>

namespace korvalo {
namespace {

// Each refused text departs from the form in one place, so a failure points to the rule that was
// lost. The leap days cover the century rule: 2000 is divisible by 400 and has a 29 February, 1900
// is not and has none.
TEST(DateTimeText, ReadsOnlyTheZeroPaddedFormWithFieldsInRange) {
    const struct {
        const char* text;
        bool valid;
    } cases[] = {
        {"2026-12-01 08:00:00", true},
        {"0001-01-01 00:00:00", true},
        {"9999-12-31 23:59:59", true},
        // leap days
        {"2028-02-29 12:34:56", true},
        {"2000-02-29 00:00:00", true},
        {"2026-02-29 00:00:00", false},
        {"1900-02-29 00:00:00", false},
        // fields out of range
        {"0000-01-01 00:00:00", false},
        {"2026-00-01 08:00:00", false},
        {"2026-13-01 08:00:00", false},
        {"2026-12-00 08:00:00", false},
        {"2026-04-31 08:00:00", false},
        {"2026-12-01 24:00:00", false},
        {"2026-12-01 08:60:00", false},
        {"2026-12-01 08:00:60", false},
        // separators
        {"2026/12/01 08:00:00", false},
        {"2026-12-01T08:00:00", false},
        {"2026-12-01 08-00-00", false},
        {"2026-12-01 08:00.00", false},
        {"2026-12-01_08:00:00", false},
        // too short or too long, unpadded, surrounded
        {"", false},
        {"2026-12-01", false},
        {"2026-12-01 08:00", false},
        {"2026-12-01 8:00:00", false},
        {"2026-12-1 08:00:00", false},
        {"2026-12-01 08:00:000", false},
        {"12026-12-01 08:00:00", false},
        {" 2026-12-01 08:00:00", false},
        {"2026-12-01 08:00:00 ", false},
        {"2026-12-01 08:00:00\n", false},
        // a sign or a letter where a digit belongs
        {"+026-12-01 08:00:00", false},
        {"2026-12-01 08:0a:00", false},
        {"2026-12-01 08:00:-1", false},
    };
    for (const auto& c : cases) {
        const std::optional<DateTimeFields> fields = parseDateTimeText(QString::fromLatin1(c.text));
        EXPECT_EQ(fields.has_value(), c.valid) << '"' << c.text << '"';
        if (fields) {
            // Formatting the parsed fields must give back the very text, which also catches fields
            // read in the wrong order or without their padding.
            EXPECT_EQ(dateTimeText(*fields), QString::fromLatin1(c.text));
        }
    }
}

TEST(DateTimeText, DigitsOtherThanAsciiAreNoDigits) {
    // Arabic-Indic digit one in place of the minutes' tens, and a full-width zero.
    EXPECT_FALSE(parseDateTimeText(QString::fromUtf8("2026-12-01 08:\u0661"
                                                     "0:00")));
    // The escape takes exactly four hex digits, so this is U+FF10 followed by a plain 0. The text
    // keeps its 19 characters and is refused for the digit, not for its length.
    EXPECT_FALSE(parseDateTimeText(QString::fromUtf8("2026-12-01 08:00:\uFF100")));
}

TEST(DateTimeText, FieldsAreTheNumbersAsWritten) {
    const auto fields = parseDateTimeText(u"2006-11-08 14:05:09");
    ASSERT_TRUE(fields);
    EXPECT_EQ(fields->date(), QDate(2006, 11, 8));
    EXPECT_EQ(fields->time(), QTime(14, 5, 9));
    EXPECT_EQ(fields->localDateTime(), QDateTime(QDate(2006, 11, 8), QTime(14, 5, 9)));
}

TEST(DateTimeText, TextAndFileNameFormsOfOneTime) {
    // The 700 ms are dropped, not rounded up: the seconds stay 09 in both forms.
    const QDateTime time(QDate(2006, 11, 8), QTime(14, 5, 9, 700));
    EXPECT_EQ(dateTimeText(time), QStringLiteral("2006-11-08 14:05:09"));
    // Windows allows no colon in a file name, hence the hyphens in the time.
    EXPECT_EQ(fileNameTimeText(time), QStringLiteral("2006-11-08 14-05-09"));
    // A year below 1000 keeps its leading zero, so the names have one length and sort by time.
    EXPECT_EQ(fileNameTimeText(*parseDateTimeText(u"0987-01-02 03:04:05")),
              QStringLiteral("0987-01-02 03-04-05"));
    // The format string given to QDateTime must yield the same text as the function.
    EXPECT_EQ(time.toString(dateTimeTextFormat()), dateTimeText(time));
}

} // namespace
} // namespace korvalo
