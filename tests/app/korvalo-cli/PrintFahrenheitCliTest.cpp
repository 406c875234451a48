// korvalo-cli print --fahrenheit with --sheet and --graph: the temperature channel in °F, the
// humidity channel as it is, --high / --low read in °F.
#include "support/core/CliRun.h"
#include "support/core/PdfText.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// cold_room.vrd: 4, 8.5, 9, 5, 1.5 °C = 39.2, 47.3, 48.2, 41, 34.7 °F (max 48.2, min 34.7,
// average 5.6 °C = 42.08 °F); humidity 60, 70, 95, 101, 80 %RH.
QString pdfText(const QString& path) {
    QStringList words;
    for (const korvalo::test::PdfWord& word : korvalo::test::readPdfText(path).words)
        words << word.text;
    return words.join(QLatin1Char(' ')) + QLatin1Char(' ');
}

class PrintFahrenheitCliTest : public ::testing::Test {
protected:
    korvalo::testing::CliRun print(const QStringList& args) {
        return korvalo::testing::runCli(
            QStringList{QStringLiteral("print"),
                        QStringLiteral(KORVALO_TEST_DATA_DIR "/analysis/cold_room.vrd")} +
            args + QStringList{QStringLiteral("-o"), output()});
    }
    QString output() const { return m_folder.filePath(QStringLiteral("out.pdf")); }
    QTemporaryDir m_folder;
};

TEST_F(PrintFahrenheitCliTest, SheetAndGraphShowTemperaturesInFahrenheit) {
    const QString statistics = QStringLiteral("Unit:\u00B0F,Max.:48.20,Min.:34.70,Average:42.08");
    const QString humidity = QStringLiteral("Unit:%RH,Max.:101.00,Min.:60.00");
    struct Case {
        QStringList args;
        QStringList shows;
    } const cases[] = {
        // The sheet: headers and every sample (the words come a column at a time).
        {{"--sheet", "--fahrenheit"},
         {"Temperature(\u00B0F)", "Humidity(%RH)", " 39.20 47.30 48.20 41.00 34.70 ",
          " 60.00 70.00 95.00 101.00 80.00 "}},
        // The graph: the caption and the automatic scale of every sample, 34.7 - 5 .. 48.2 + 5.
        {{"--graph", "--fahrenheit", "--high", "1=46.4", "--low", "2=50"},
         {"Temperature \u00B0F", "Humidity %RH", " 53.20 ", " 29.70 ", " 106.00 "}},
        {{"--graph", "--fahrenheit", "--landscape", "--channels", "1"},
         {"Temperature \u00B0F", " 53.20 "}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const korvalo::testing::CliRun run = print(c.args);
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
        const QString text = pdfText(output());
        EXPECT_TRUE(text.contains(statistics)) << text.toStdString();
        for (const QString& shown : c.shows)
            EXPECT_TRUE(text.contains(shown)) << shown.toStdString();
        EXPECT_FALSE(text.contains(QStringLiteral("\u00B0C")));
    }
    // Humidity is printed as it is whenever it is printed.
    ASSERT_EQ(print({"--sheet", "--fahrenheit"}).exitCode, 0);
    EXPECT_TRUE(pdfText(output()).contains(humidity));
}

TEST_F(PrintFahrenheitCliTest, WithoutItTheSheetStaysInCelsius) {
    ASSERT_EQ(print({"--sheet"}).exitCode, 0);
    const QString text = pdfText(output());
    EXPECT_TRUE(text.contains(QStringLiteral("Temperature(\u00B0C)")));
    EXPECT_TRUE(text.contains(QStringLiteral(" 4.00 8.50 9.00 5.00 1.50 ")));
}

TEST_F(PrintFahrenheitCliTest, LimitsInFahrenheitAreCheckedAsAnyLimit) {
    // The sheet takes no limits, in °F or not; a limit must still be a number of a channel.
    for (const QStringList& args : {QStringList{"--sheet", "--fahrenheit", "--high", "1=46.4"},
                                    QStringList{"--graph", "--fahrenheit", "--high", "3=46.4"},
                                    QStringList{"--graph", "--fahrenheit", "--low", "1=cold"}}) {
        SCOPED_TRACE(args.join(' ').toStdString());
        EXPECT_EQ(print(args).exitCode, 2);
    }
}

} // namespace
