// korvalo-cli print --analysis: the analysis report of a data file in a PDF.
#include "core/print/AnalysisReportLayout.h"
#include "support/core/CliRun.h"
#include "support/core/PdfText.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QString fixture(const char* name) {
    return QStringLiteral(KORVALO_TEST_DATA_DIR "/analysis/") + QString::fromLatin1(name);
}

class PrintAnalysisCliTest : public ::testing::Test {
protected:
    // The input file is fixed and args follow it, so each test spells out only the options it is
    // about.
    korvalo::testing::CliRun print(const QStringList& args) {
        return korvalo::testing::runCli(
            QStringList{QStringLiteral("print"), fixture("cold_room.vrd")} + args);
    }
    // The folder belongs to the fixture object, which gtest builds anew for each test, so a PDF
    // read back here cannot be left over from another test.
    QString output() const { return m_folder.filePath(QStringLiteral("analysis.pdf")); }
    QTemporaryDir m_folder;
};

TEST_F(PrintAnalysisCliTest, WritesTheReportWithTheLimitsGiven) {
    // Of the samples 4, 8.5, 9, 5 and 1.5 °C, the neighbours 8.5 and 9 make one excursion above 8
    // and the last sample makes one below 2. Two samples of five above the limit are 40 % when all
    // last equally long.
    const auto run = print({"--analysis", "--high", "1=8", "--low", "1=2", "-o", output()});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const korvalo::test::PdfText pdf = korvalo::test::readPdfText(output());
    EXPECT_EQ(pdf.pages, 1);
    EXPECT_FALSE(pdf.find(1, QStringLiteral("Analysis")).empty());
    // The excursion table: a row per excursion, its side in the first column.
    auto sideColumn = [&pdf](const char* side) {
        // The side words may also stand elsewhere on the page, so a word counts only if its left
        // edge is within 0.5 of the text position in the first column.
        int found = 0;
        for (const korvalo::test::PdfWord& word : pdf.find(1, QString::fromLatin1(side)))
            if (std::abs(word.xMin - (korvalo::print::kExcursionColumnX[0] + 5.0)) < 0.5)
                ++found;
        return found;
    };
    EXPECT_EQ(sideColumn("above"), 1);
    EXPECT_EQ(sideColumn("below"), 1);
    EXPECT_FALSE(pdf.find(1, QStringLiteral("08:05:00")).empty());
    EXPECT_FALSE(pdf.find(1, QStringLiteral("40.00")).empty()); // percent above
}

TEST_F(PrintAnalysisCliTest, FahrenheitReadsTheLimitsAndPrintsInFahrenheit) {
    // 46.4 °F is the 8 °C limit: the same excursion, its extreme 9 °C printed as 48.20.
    const auto run = print({"--analysis", "--fahrenheit", "--high", "1=46.4", "-o", output()});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const korvalo::test::PdfText pdf = korvalo::test::readPdfText(output());
    EXPECT_FALSE(pdf.find(1, QStringLiteral("48.20")).empty());
    // The limit is printed in the unit it was typed in: 8 x 1.8 + 32 = 46.4.
    EXPECT_FALSE(pdf.find(1, QStringLiteral("46.40")).empty());
}

TEST_F(PrintAnalysisCliTest, UsageErrors) {
    // Every row names an output file, so a missing -o cannot be the cause of the status 2. The
    // first three rows mix options of different reports, and the last two give a channel that is
    // out of range or not a number.
    const QStringList cases[] = {
        {"--analysis", "--sheet", "-o", output()},
        {"--sheet", "--high", "1=5", "-o", output()},
        {"--graph", "--mkt-dh", "80", "-o", output()},
        {"--analysis", "--high", "3=5", "-o", output()}, // the file has two channels
        {"--analysis", "--high", "one=5", "-o", output()},
    };
    for (const QStringList& args : cases) {
        SCOPED_TRACE(args.join(' ').toStdString());
        EXPECT_EQ(print(args).exitCode, 2);
    }
}

} // namespace
