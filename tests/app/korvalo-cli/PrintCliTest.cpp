// korvalo-cli print: the whole dataset as a sheet report or a graph page in a PDF.
#include "core/files/DataFile.h"
#include "core/history/ValueText.h"
#include "core/print/GraphLayout.h"
#include "core/print/ReportLayout.h"
#include "core/state/User.h"
#include "support/core/CliRun.h"
#include "support/core/PdfText.h"
#include "support/core/PrintDataset.h"
#include "support/core/QtPrinters.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace korvalo;
using korvalo::test::kPositionToleranceMm;

namespace {

// Drives korvalo-cli print as a separate run and judges it by exit code and by the words and
// positions read back from the PDF. SetUp puts a two-channel, 110-sample dataset into a file in a
// temporary folder, then clears the in-memory user state, so what is printed can only come from
// that file. Tests go through run(), which keeps the error output in m_stderr for failure
// messages, and path(), which keeps results in the same folder.
class PrintCliTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetUser();
        test::loadPrintDataset(2, 110);
        ASSERT_TRUE(writeDataFile(m_input, viewOf(user())));
        // Taken while the dataset is still loaded, because the reset below drops the statistics.
        // Channel index 1 is channel 2, and the added 5 is the headroom the graph's automatic
        // scale leaves above the maximum.
        m_humidityTop = history::fixed2Text(float(user().ChannelStats[StatMax][1]) + 5.0f);
        resetUser(); // the program reads everything from the file
    }

    int run(const QStringList& args) {
        const korvalo::testing::CliRun cli =
            korvalo::testing::runCli(QStringList{QStringLiteral("print")} + args);
        m_stderr = cli.err;
        return cli.exitCode;
    }
    QString path(const char* name) const {
        return QDir(m_folder.path()).filePath(QString::fromLatin1(name));
    }

    QTemporaryDir m_folder;
    // Built from m_folder, so it must stay declared after it: members are initialized in
    // declaration order.
    QString m_input = QDir(m_folder.path()).filePath(QStringLiteral("store.vrd"));
    QString m_stderr;
    QString m_humidityTop;
};

TEST_F(PrintCliTest, SheetReportOfEverySample) {
    ASSERT_EQ(run({m_input, QStringLiteral("--sheet"), QStringLiteral("-o"), path("sheet.pdf")}), 0)
        << m_stderr.toStdString();
    const test::PdfText pdf = test::readPdfText(path("sheet.pdf"));
    EXPECT_EQ(pdf.pages, 3); // 49 + 57 + 4 rows
    const auto title = pdf.row(1, print::reportRowY(1));
    ASSERT_FALSE(title.empty());
    EXPECT_EQ(title[0].text, QStringLiteral("Title：Cold"));
    EXPECT_NEAR(title[0].xMin, 31.7, kPositionToleranceMm);
    EXPECT_EQ(pdf.row(1, print::reportRowY(3)).at(1).text, QStringLiteral("110"));
    // Pages 1 and 2 take 49 + 57 = 106 samples, so page 3 holds 107 to 110 and its fourth sample
    // row must start with 110.
    EXPECT_EQ(pdf.row(3, print::reportRowY(5)).front().text, QStringLiteral("110"));
    EXPECT_EQ(pdf.row(3, print::kPageNumberY).front().text, QStringLiteral("3"));
}

TEST_F(PrintCliTest, GraphOfChosenChannelsInLandscape) {
    ASSERT_EQ(
        run({m_input, QStringLiteral("--graph"), QStringLiteral("--channels"), QStringLiteral("2"),
             QStringLiteral("--landscape"), QStringLiteral("-o"), path("graph.pdf")}),
        0)
        << m_stderr.toStdString();
    const test::PdfText pdf = test::readPdfText(path("graph.pdf"));
    ASSERT_EQ(pdf.pages, 1);
    EXPECT_NEAR(pdf.pageWidthMm, 297.0, 0.1);
    // Landscape turns the page from 210 x 297 mm to 297 x 210 mm, so the portrait layout's heights
    // shrink by 210 / 297 and its widths grow by 297 / 210: the caption's 11 mm becomes about 15.6
    // mm.
    const double ky = 210.0 / 297.0;
    // Landscape sets the header rows closer than a line of their font: they follow at the line
    // height instead, so the statistics row is found by its words. Only channel 2's is there.
    QStringList statistics;
    for (const test::PdfWord& word : pdf.words)
        if (word.text.startsWith(QStringLiteral("No.")))
            statistics << word.text;
    // Stops here unless there is one match, as the next line indexes it.
    ASSERT_EQ(statistics.size(), 1) << statistics.join(u' ').toStdString();
    EXPECT_TRUE(statistics[0].startsWith(QStringLiteral("No.2,")));
    // The automatic scale of the humidity channel: the top label is its maximum plus 5, under
    // the channel's caption.
    const auto caption = pdf.find(1, QStringLiteral("Humidity"));
    ASSERT_EQ(caption.size(), 1u);
    EXPECT_NEAR(caption[0].xMin, 11.0 * 297.0 / 210.0, kPositionToleranceMm);
    const auto top = pdf.row(1, print::scaleLabelY(8) * ky);
    ASSERT_FALSE(top.empty());
    EXPECT_LE(caption[0].yMax, top[0].yMin);
    EXPECT_EQ(top[0].text, m_humidityTop);
}

TEST_F(PrintCliTest, BadArgumentsAndUnwritableOutputFail) {
    // Status 2 stands for arguments that cannot be used: no layout, two layouts, no output, or
    // channel 3 of a two-channel file. Status 1 stands for a well-formed command that fails on its
    // files.
    const struct {
        QStringList args;
        int status;
    } cases[] = {
        {{m_input, QStringLiteral("-o"), path("x.pdf")}, 2},
        {{m_input, QStringLiteral("--sheet"), QStringLiteral("--graph"), QStringLiteral("-o"),
          path("x.pdf")},
         2},
        {{m_input, QStringLiteral("--sheet")}, 2},
        {{m_input, QStringLiteral("--graph"), QStringLiteral("--channels"), QStringLiteral("3"),
          QStringLiteral("-o"), path("x.pdf")},
         2},
        {{path("missing.vrd"), QStringLiteral("--sheet"), QStringLiteral("-o"), path("x.pdf")}, 1},
        {{m_input, QStringLiteral("--sheet"), QStringLiteral("-o"), path("no/such/dir/x.pdf")}, 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(run(c.args), c.status) << c.args.join(QLatin1Char(' ')).toStdString();
        // The cases share one folder, so a file left by one of them would fail the later ones too.
        EXPECT_FALSE(QFile::exists(path("x.pdf")));
    }
}

} // namespace
