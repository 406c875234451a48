// The decimal-number check accepts exactly the texts the earlier regular expression accepted,
// over a table of edge forms and every short text of a small alphabet, and its values follow.
#include "core/link/LimitWord.h"

#include <QLocale>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <cmath>

using namespace korvalo;

namespace {

// The check as it was written before: a backtracking pattern, quadratic on long digit runs.
std::optional<double> regexDecimalNumber(const QString& text) {
    // Without the Unicode option \d matches ASCII digits alone, so digits of other scripts are
    // refused. Digits are needed on at least one side of the point: "5." and ".5" pass, "." does
    // not.
    static const QRegularExpression decimal(
        QStringLiteral(R"(^[+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?$)"));
    // Trimming comes first because the pattern has no place for spaces. It also strips Unicode
    // spaces such as U+00A0.
    const QString trimmed = text.trimmed();
    // The pattern has to run before the conversion, since QLocale would also take words such as
    // "inf" and "nan" as numbers.
    if (!decimal.match(trimmed).hasMatch())
        return std::nullopt;
    bool ok = false;
    const double value = QLocale::c().toDouble(trimmed, &ok);
    // A text can have the right form and still be refused: 1e400 matches the pattern but exceeds
    // the range of a double.
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// Runs one text through both checks. They must agree on whether it is a number and, if so, on
// exactly the same double, with no tolerance. A disagreement on acceptance is a fatal failure, but
// it leaves only this helper, so a caller that wants to stop must ask for it.
void expectSameAsRegex(const QString& text) {
    const std::optional<double> expected = regexDecimalNumber(text);
    const std::optional<double> got = parseDecimalNumber(text);
    ASSERT_EQ(got.has_value(), expected.has_value()) << '"' << text.toStdString() << '"';
    // After the assertion above, a value in expected means that got holds one too, so both can be
    // dereferenced.
    if (expected) {
        EXPECT_EQ(*got, *expected) << '"' << text.toStdString() << '"';
    }
}

TEST(DecimalNumberText, EdgeFormsAgreeWithTheEarlierPattern) {
    // The forms probe signs without digits, points with digits on one side or neither, incomplete
    // or repeated exponents, surrounding and inner spaces, words for infinity and not-a-number,
    // digits and a minus sign from outside ASCII, and magnitudes at or beyond the range of a
    // double. The expected result is not listed, as the pattern supplies it.
    const char16_t* const forms[] = {u"",
                                     u" ",
                                     u"0",
                                     u"-0",
                                     u"+0",
                                     u"7",
                                     u"12.5",
                                     u"-12.5",
                                     u"+.5",
                                     u".5",
                                     u"-.5",
                                     u"5.",
                                     u"-5.",
                                     u".",
                                     u"-.",
                                     u"+",
                                     u"-",
                                     u"+-1",
                                     u"--1",
                                     u"1e5",
                                     u"1E5",
                                     u"1e+5",
                                     u"1e-5",
                                     u"1.e5",
                                     u".5e5",
                                     u"e5",
                                     u".e5",
                                     u"1e",
                                     u"1e+",
                                     u"1e5.0",
                                     u"1e5e5",
                                     u"1.2.3",
                                     u"1..2",
                                     u"1,5",
                                     u"1 000",
                                     u" 21.5 ",
                                     u"\t-3\n",
                                     u"\n5",
                                     u"5\n",
                                     u"0x10",
                                     u"inf",
                                     u"-inf",
                                     u"nan",
                                     u"NaN",
                                     u"Infinity",
                                     u"1e400",
                                     u"-1e400",
                                     u"1e-400",
                                     u"00012",
                                     u"12abc",
                                     u"abc12",
                                     u"\u0663",
                                     u"1\u0663",
                                     u"\uFF11",
                                     u"\u00A05\u00A0",
                                     u"5\u2003",
                                     u"1\u00002",
                                     u"\u0000",
                                     u"1e5\u0000",
                                     u"128",
                                     u"-127.99609375",
                                     u"99999999999999999999999999999999",
                                     u"0.000000000000000000000000000001",
                                     u"1_000",
                                     u"\u22121",
                                     u"+5e-0",
                                     u"5E+00"};
    for (const char16_t* form : forms)
        expectSameAsRegex(QString::fromUtf16(form));
}

TEST(DecimalNumberText, EveryShortTextOfASmallAlphabetAgrees) {
    // Ten characters, among them a space, a letter outside the number syntax and a non-ASCII
    // digit. Lengths 0 to 5 give 1 + 10 + 100 + 1000 + 10000 + 100000 = 111111 texts.
    const QString alphabet = QStringLiteral("09.eE+- a\u0663");
    // One string serves the whole recursion as a stack: each level appends a character, descends,
    // and takes it off again.
    QString text;
    // Every text of up to five characters over the alphabet.
    std::function<void(int)> extend = [&](int left) {
        // The text is checked before it grows, which covers the empty text and the shorter ones on
        // the way to length five.
        expectSameAsRegex(text);
        // After a fatal mismatch no call goes deeper, which keeps one fault from producing a flood
        // of reports.
        if (left == 0 || ::testing::Test::HasFatalFailure())
            return;
        for (const QChar c : alphabet) {
            text.append(c);
            extend(left - 1);
            // This restores the text the level started with; without it the next character would
            // extend the previous one instead of replacing it.
            text.chop(1);
        }
    };
    extend(5);
}

TEST(DecimalNumberText, LongTextsAreJudgedLikeShortOnes) {
    // At 100000 digits the quadratic pattern would take far too long, so the expected results are
    // written out here instead of being taken from it. The plain run of digits is well formed but
    // lies far above the largest double, about 1.8e308, and must be refused for that reason.
    const QString digits(100000, QLatin1Char('7'));
    EXPECT_FALSE(parseDecimalNumber(digits + QLatin1Char('x')));
    EXPECT_FALSE(parseDecimalNumber(digits + QStringLiteral(".5.")));
    EXPECT_FALSE(parseDecimalNumber(digits)) << "too large to be finite";
    EXPECT_FALSE(parseDecimalNumber(QStringLiteral("1e") + digits)) << "too large to be finite";
    // Where the earlier pattern is still fast enough to ask.
    for (const QString& text : {QString(2000, QLatin1Char('1')) + QLatin1Char('a'),
                                QString(300, QLatin1Char('1')) + QLatin1Char('.') +
                                    QString(300, QLatin1Char('2')) + QStringLiteral("e5"),
                                QStringLiteral(".") + QString(1000, QLatin1Char('3')),
                                QStringLiteral("0.") + QString(5000, QLatin1Char('0')) + "1"})
        expectSameAsRegex(text);
}

} // namespace
