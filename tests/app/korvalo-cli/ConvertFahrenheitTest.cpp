// korvalo-cli convert --fahrenheit: the exports in °F; a .vrd refused, since data files keep °C.
#include "core/files/DataFile.h"
#include "core/files/export/ExportFormat.h"
#include "core/state/Statistics.h"
#include "core/state/User.h"
#include "support/core/CliRun.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace korvalo;

namespace {

// cold_room.vrd: temperature 4, 8.5, 9, 5, 1.5 °C (max 9, min 1.5, average 5.6), so
// 39.2, 47.3, 48.2, 41, 34.7 °F (max 48.2, min 34.7, average 42.08); humidity up to 101 %RH.
const QString kColdRoom = QStringLiteral(KORVALO_TEST_DATA_DIR "/analysis/cold_room.vrd");

class ConvertFahrenheit : public ::testing::Test {
protected:
    void SetUp() override {
        if (!korvalo::testing::cliBuilt())
            GTEST_SKIP() << "korvalo-cli is not built";
        // Without a valid folder its path would be empty and QDir would fall back to the working
        // directory, so the outputs would land there.
        ASSERT_TRUE(m_dir.isValid());
    }
    QString out(const char* name) const { return QDir(m_dir.path()).filePath(QLatin1String(name)); }
    static QByteArray contents(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QTemporaryDir m_dir;
};

TEST_F(ConvertFahrenheit, TextReportInFahrenheitIsTheWindowsExportWithFahrenheitOn) {
    const korvalo::testing::CliRun run = korvalo::testing::runCli(
        {QStringLiteral("convert"), kColdRoom, out("r.txt"), QStringLiteral("--fahrenheit")});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QString text = QString::fromUtf8(contents(out("r.txt")));
    // The maximum is 9 * 1.8 + 32 = 48.2. The average comes out as 42.08 whether the converted
    // samples are averaged or 5.6 is converted, so this line does not tell the two ways apart.
    EXPECT_TRUE(text.contains(QStringLiteral("Unit:\u00B0F,Max.:48.20,Min.:34.70,Average:42.08")))
        << text.toStdString();
    // The first sample, 4 °C, in its padded column: the rows must be converted as well as the
    // statistics.
    EXPECT_TRUE(text.contains(QStringLiteral("       39.20       "))) << text.toStdString();
    // Humidity must stay as it is; converting 101 like a temperature would give 213.80.
    EXPECT_TRUE(text.contains(QStringLiteral("Unit:%RH,Max.:101.00"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("\u00B0C")));

    // Byte for byte what Save As writes from the same file with View > Temperature in °F on.
    resetUser();
    // Rebuilds the same export inside the test process: load the file into the shared record,
    // compute the statistics, then export.
    const DataFileReadResult read = readDataFile(kColdRoom);
    ASSERT_TRUE(read.ok());
    copyIntoRecord(read.content, user());
    ComputeStatistics();
    // Set last, once the data and statistics are in place. exportDataset gets the choice of unit
    // through the record, not as an argument of its own.
    user().Fahrenheit = kTrue;
    const QString same = out("same.txt");
    ASSERT_TRUE(exportDataset(ExportFormat::TextReport, user(), same).ok());
    EXPECT_EQ(contents(out("r.txt")), contents(same));

    // Without the option the export stays in °C.
    const korvalo::testing::CliRun plain =
        korvalo::testing::runCli({QStringLiteral("convert"), kColdRoom, out("c.txt")});
    // Guards the default: the same input must still give 9.00, 1.50 and 5.60 when the option is
    // absent.
    ASSERT_EQ(plain.exitCode, 0) << plain.err.toStdString();
    EXPECT_TRUE(QString::fromUtf8(contents(out("c.txt")))
                    .contains(QStringLiteral("Unit:\u00B0C,Max.:9.00,Min.:1.50,Average:5.60")));
}

TEST_F(ConvertFahrenheit, DataFileOutputIsRefusedAndNothingIsWritten) {
    // Both spellings are tried because the refusal depends on the output's extension, whatever its
    // case. The option stands before the files here and after them in the test above, so both
    // positions are covered.
    for (const char* name : {"r.vrd", "R.VRD"}) {
        const korvalo::testing::CliRun run = korvalo::testing::runCli(
            {QStringLiteral("convert"), QStringLiteral("--fahrenheit"), kColdRoom, out(name)});
        EXPECT_EQ(run.exitCode, 2) << name;
        EXPECT_TRUE(run.err.contains(QStringLiteral(
            "--fahrenheit is for the exports (.txt, .doc, .xls, .csv); a .vrd data file always "
            "keeps \u00B0C")))
            << run.err.toStdString();
        // Checked inside the loop, so a file left behind is reported with the name that caused it.
        EXPECT_TRUE(QDir(m_dir.path()).isEmpty()) << name;
    }
}

} // namespace
