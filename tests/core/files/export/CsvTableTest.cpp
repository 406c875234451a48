// The CSV table: its layout, and that no text cell reaches a spreadsheet as a formula.
#include "core/files/export/CsvTable.h"
#include "core/state/User.h"
#include "support/core/ExportDataset.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace korvalo;

namespace {

// Checks the CSV export at three levels: one text cell, one number cell and a whole table. Text
// that begins like a formula gets an apostrophe and is then quoted if it needs it, while numbers
// have their own function and get no prefix. The table test fills the shared user() record first
// and then changes single fields, so that its own values are the ones exported.
struct CellCase {
    QString text;
    QString cell;
};

TEST(CsvTable, TextCellsThatCouldRunAsFormulasGetAnApostrophe) {
    // The apostrophe goes in before the quoting, so it stands inside the quotes: =HYPERLINK("x")
    // becomes '=HYPERLINK("x"), then its quotes are doubled and the whole is wrapped. The first
    // character decides, so a=b stays as it is.
    const CellCase cases[] = {
        {QStringLiteral("=HYPERLINK(\"x\")"), QStringLiteral("\"'=HYPERLINK(\"\"x\"\")\"")},
        {QStringLiteral("+1"), QStringLiteral("'+1")},
        {QStringLiteral("-2+3"), QStringLiteral("'-2+3")},
        {QStringLiteral("@SUM(A1)"), QStringLiteral("'@SUM(A1)")},
        {QStringLiteral("\tcmd"), QStringLiteral("'\tcmd")},
        {QStringLiteral("\rcmd"), QStringLiteral("\"'\rcmd\"")},
        {QStringLiteral("Temp (\u00B0C)"), QStringLiteral("Temp (\u00B0C)")},
        {QStringLiteral("a=b"), QStringLiteral("a=b")},
        {QStringLiteral("x,y"), QStringLiteral("\"x,y\"")},
        {QString(), QString()},
    };
    for (const CellCase& c : cases)
        EXPECT_EQ(csvTextCell(c.text), c.cell) << c.text.toStdString();
}

TEST(CsvTable, NumbersAreNeverPrefixedAndReadBackExactly) {
    const float values[] = {-3.5f, 0.1f, 21.125f, -0.0f, 1e-45f, 3.4028235e38f};
    for (const float v : values) {
        const QString cell = csvNumberCell(v);
        EXPECT_FALSE(cell.startsWith(QLatin1Char('\''))) << cell.toStdString();
        EXPECT_FALSE(cell.contains(QLatin1Char(','))) << cell.toStdString();
        // Exact equality needs enough digits to give the same float again, even for the smallest
        // and the largest values in the list.
        EXPECT_EQ(std::strtof(cell.toLatin1().constData(), nullptr), v) << cell.toStdString();
    }
}

TEST(CsvTable, HeaderAndOneRowPerSampleWithDateTimeAndValues) {
    test::fillDataset(2, 3);
    user().ChannelInfo[1].Name = QStringLiteral("=cmd|' /C calc'!A0");
    user().SampleValue[2][1] = -7.25f;
    const QByteArray bytes = buildCsvTable(user());
    ASSERT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
    // The first three bytes are the UTF-8 byte order mark, taken off so that it doesn't stick to
    // the first heading.
    QStringList rows = QString::fromUtf8(bytes.mid(3)).split(QStringLiteral("\r\n"));
    // The text ends with CR LF, so the split leaves one empty piece at the end.
    EXPECT_EQ(rows.takeLast(), QString());
    const QStringList expected{
        QStringLiteral("Number,Date,Time,Temperature (\u00B0C),'=cmd|' /C calc'!A0 (%RH)"),
        QStringLiteral("1,2007-03-05,14:07:30,21.5,9.5"),
        QStringLiteral("2,2007-03-05,14:08:00,20.625,8.625"),
        QStringLiteral("3,2007-03-05,14:08:30,19.75,-7.25"),
    };
    EXPECT_EQ(rows, expected);
}

} // namespace
