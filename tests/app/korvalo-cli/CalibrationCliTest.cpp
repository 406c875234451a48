// korvalo-cli calibration set, list and clear, and --calibrated of analyze, convert and print:
// the archive's calibration applied to the outputs, never to a data file.
#include "support/core/CliRun.h"
#include "support/core/PdfText.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using korvalo::testing::CliRun;
using korvalo::testing::runCli;

// cold_room.vrd: KV-TH2 "Cold room, south", temperature 4, 8.5, 9, 5, 1.5 °C, humidity up to
// 101 %RH.
const QString kColdRoom = QStringLiteral(KORVALO_TEST_DATA_DIR "/analysis/cold_room.vrd");
const QString kTitle = QStringLiteral("Cold room, south");
// Made of the certificate and due date that calibrateTemperature() sets, so the two must be
// changed together. Its comma is what makes the CSV output quote it.
const QString kNote = QStringLiteral("calibrated with certificate C-123, due 2099-06-30");

// Each test starts with an archive of its own in a temporary folder, holding one imported recorder
// and no calibration. Tests that need a correction call calibrateTemperature() first.
class CalibrationCli : public ::testing::Test {
protected:
    void SetUp() override {
        if (!korvalo::testing::cliBuilt())
            GTEST_SKIP() << "korvalo-cli is not built";
        ASSERT_TRUE(m_dir.isValid());
        m_archive = path("archive.sqlite");
        // The commands below name no archive and find it through this variable, so it has to be
        // set before the first of them runs.
        qputenv("KORVALO_ARCHIVE", m_archive.toUtf8());
        // A calibration is set for a recorder the archive already holds, so the import comes
        // first. A failed ASSERT here, like the skip above, keeps the test body from running.
        ASSERT_EQ(runCli({"archive", "import", kColdRoom}).exitCode, 0);
    }
    // Googletest calls this even when SetUp() skipped or failed. Left set, the variable would
    // point later tests of this process at an archive whose folder is deleted.
    void TearDown() override { qunsetenv("KORVALO_ARCHIVE"); }

    QString path(const char* name) const { return QDir(m_dir.path()).filePath(name); }
    // Takes the list by value, so putting the subcommand in front leaves the caller's list as it
    // was.
    CliRun calibration(QStringList args) {
        args.prepend(QStringLiteral("calibration"));
        return runCli(args);
    }
    // Channel 1 read 0.5 °C high.
    void calibrateTemperature() {
        // The offset is added to the raw value: a reading of 9.00 becomes 8.50, the pair of
        // numbers the output tests look for. The due date is far off so that the calibration stays
        // valid.
        const CliRun set = calibration({"set", "--recorder", kTitle, "--channel", "1", "--offset",
                                        "-0.5", "--certificate", "C-123", "--calibrated",
                                        "2026-06-30", "--due", "2099-06-30"});
        ASSERT_EQ(set.exitCode, 0) << set.err.toStdString();
    }
    // A file that can't be opened gives empty contents, so a missing output fails the checks on
    // its text instead of ending the test here.
    static QByteArray contents(const QString& file) {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QTemporaryDir m_dir;
    QString m_archive;
};

TEST_F(CalibrationCli, SetListAndClearKeepTheTableAndItsEntriesInStep) {
    calibrateTemperature();
    // Each pair is raw value = corrected value: raw 0 becomes 1 and raw 100 becomes 99. The
    // recorder is named by type and title here but by title alone for channel 1, and both forms
    // lead to the same recorder in the list.
    const CliRun points = calibration({"set", "--recorder", kTitle, "--type", "KV-TH2", "--channel",
                                       "2", "--points", "0=1,100=99", "--certificate", "C-124",
                                       "--calibrated", "2026-06-30", "--due", "2026-07-30"});
    ASSERT_EQ(points.exitCode, 0) << points.err.toStdString();
    EXPECT_EQ(points.out, QStringLiteral("calibration of KV-TH2 \"Cold room, south\" channel 2 "
                                         "set: points 0=1, 100=99, certificate C-124, due "
                                         "2026-07-30\n"));

    const CliRun list = calibration({"list"});
    ASSERT_EQ(list.exitCode, 0);
    EXPECT_EQ(list.out, QStringLiteral("KV-TH2 \"Cold room, south\" channel 1: offset -0.5, "
                                       "certificate C-123, calibrated 2026-06-30, due 2099-06-30 "
                                       "(valid)\n"
                                       "KV-TH2 \"Cold room, south\" channel 2: points 0=1, 100=99, "
                                       "certificate C-124, calibrated 2026-06-30, due 2026-07-30 "
                                       "(overdue)\n"));
    const QJsonArray json =
        QJsonDocument::fromJson(calibration({"list", "--json"}).outBytes).array();
    // Must be an ASSERT, as the lines below index both entries.
    ASSERT_EQ(json.size(), 2);
    EXPECT_EQ(json[0].toObject().value("offset").toDouble(), -0.5);
    // The second pair's second member, the 99 of 100=99: points are written as arrays of two
    // numbers.
    EXPECT_EQ(json[1].toObject().value("points").toArray()[1].toArray()[1].toDouble(), 99.0);
    EXPECT_EQ(json[1].toObject().value("status").toString(), QStringLiteral("overdue"));

    ASSERT_EQ(calibration({"clear", "--recorder", kTitle, "--channel", "2"}).exitCode, 0);
    // Clearing what is already cleared is an error with exit code 1, not a silent success. Nothing
    // is changed by it, as the single line left in the list and the audit count below show.
    const CliRun again = calibration({"clear", "--recorder", kTitle, "--channel", "2"});
    EXPECT_EQ(again.exitCode, 1);
    EXPECT_EQ(again.err, QStringLiteral("korvalo-cli calibration: no calibration of channel 2 of "
                                        "\"Cold room, south\"\n"));
    EXPECT_EQ(calibration({"list"}).out.count(QLatin1Char('\n')), 1);

    const CliRun verify = runCli({"archive", "verify"});
    // The calibrations were set and cleared through the program, so the table still agrees with
    // its entries and verify passes.
    EXPECT_EQ(verify.exitCode, 0) << verify.out.toStdString() << verify.err.toStdString();
    const CliRun audit = runCli({"archive", "audit"});
    // Three entries: two for set and one for the clear that worked. The refused clear leaves none.
    // The count is of the word, so a message using it twice would change the number.
    EXPECT_EQ(audit.out.count(QStringLiteral("calibration")), 3) << audit.out.toStdString();
}

// Exit code 2 stands for arguments that are wrong in themselves, 1 for arguments in order that the
// archive can't satisfy, here the unknown recorder.
TEST_F(CalibrationCli, RefusesWhatDoesNotMakeACalibration) {
    struct Case {
        const char* name;
        QStringList args;
        int exitCode;
        const char* message;
    };
    // Holds the channel too. The cases on another channel or recorder therefore spell their
    // options out, rather than pass one option twice.
    const QStringList recorder = {"--recorder", kTitle, "--channel", "1"};
    // Holds the certificate as well as the dates, so the cases about a missing certificate or a
    // bad date can't use it and list their own.
    const QStringList dates = {"--certificate", "C-1",   "--calibrated",
                               "2026-06-30",    "--due", "2027-06-30"};
    // Each set case breaks one rule and is otherwise complete, so its message can come from that
    // rule alone. The date 2026-02-30 has the right form but is not in the calendar, and the due
    // date 2026-06-29 is one day before the calibration.
    const Case cases[] = {
        {"no correction", QStringList{"set"} + recorder + dates, 2, "either --offset or --points"},
        {"both corrections",
         QStringList{"set"} + recorder + dates +
             QStringList{"--offset", "1", "--points", "0=0,1=1"},
         2, "either --offset or --points"},
        {"equal raw points",
         QStringList{"set"} + recorder + dates + QStringList{"--points", "5=1,5=2"}, 2,
         "two different raw values"},
        {"no certificate",
         QStringList{"set", "--recorder", kTitle, "--channel", "1", "--offset", "1", "--calibrated",
                     "2026-06-30", "--due", "2027-06-30"},
         2, "set needs --certificate"},
        {"a date that is none",
         QStringList{"set"} + recorder +
             QStringList{"--offset", "1", "--certificate", "C-1", "--calibrated", "2026-02-30",
                         "--due", "2027-06-30"},
         2, "--calibrated needs a date YYYY-MM-DD"},
        {"due before calibrated",
         QStringList{"set"} + recorder +
             QStringList{"--offset", "1", "--certificate", "C-1", "--calibrated", "2026-06-30",
                         "--due", "2026-06-29"},
         2, "--due is before --calibrated"},
        {"channel 5",
         QStringList{"set", "--recorder", kTitle, "--channel", "5", "--offset", "1"} + dates, 2,
         "--channel needs a channel from 1 to 4"},
        {"an unknown recorder",
         QStringList{"set", "--recorder", "Freezer", "--channel", "1", "--offset", "1"} + dates, 1,
         "holds no recorder titled \"Freezer\""},
        {"list of one recorder", {"list", "--recorder", kTitle}, 2, "list takes no --recorder"},
        {"clear with a correction", QStringList{"clear"} + recorder + QStringList{"--offset", "1"},
         2, "--offset is for set"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CliRun run = calibration(c.args);
        EXPECT_EQ(run.exitCode, c.exitCode);
        EXPECT_TRUE(run.err.contains(QString::fromUtf8(c.message))) << run.err.toStdString();
    }
    // No refused command may leave a calibration behind, not even one refused late, after its
    // arguments were read.
    EXPECT_TRUE(calibration({"list"}).out.isEmpty());
}

TEST_F(CalibrationCli, CalibratedOutputsAreCorrectedAndSaySo) {
    // Without a calibration kept, --calibrated is refused rather than raw values passed off.
    const CliRun none = runCli({"analyze", kColdRoom, "--calibrated"});
    // The recorder itself is in the archive since SetUp(), so the failure is about the calibration
    // alone.
    EXPECT_EQ(none.exitCode, 1);
    EXPECT_TRUE(none.err.contains(QStringLiteral("holds no calibration of KV-TH2 \"Cold room, "
                                                 "south\"")))
        << none.err.toStdString();

    calibrateTemperature();
    // Run after the calibration is kept, to show that keeping one changes no output until
    // --calibrated asks for it.
    const CliRun raw = runCli({"analyze", kColdRoom});
    EXPECT_TRUE(raw.out.contains(QStringLiteral("max: 9.00\n")));
    EXPECT_FALSE(raw.out.contains(QStringLiteral("calibrat")));
    const CliRun analyzed = runCli({"analyze", kColdRoom, "--calibrated"});
    ASSERT_EQ(analyzed.exitCode, 0) << analyzed.err.toStdString();
    EXPECT_TRUE(analyzed.out.startsWith(QStringLiteral("calibration: ") + kNote + '\n'));
    EXPECT_TRUE(analyzed.out.contains(QStringLiteral("max: 8.50\n"))) << analyzed.out.toStdString();
    const QJsonObject json =
        QJsonDocument::fromJson(runCli({"analyze", kColdRoom, "--calibrated", "--json"}).outBytes)
            .object();
    EXPECT_EQ(json.value("calibration").toString(), kNote);

    ASSERT_EQ(runCli({"convert", kColdRoom, path("c.csv"), "--calibrated"}).exitCode, 0);
    const QString csv = QString::fromUtf8(contents(path("c.csv")));
    EXPECT_TRUE(csv.contains(QStringLiteral(",8.5,"))) << csv.toStdString(); // 9 read 0.5 high
    // The last line, quoted for its comma.
    EXPECT_TRUE(csv.endsWith(QLatin1Char('"') + kNote + QStringLiteral("\"\r\n")))
        << csv.toStdString();

    // A data file keeps the raw values.
    const CliRun vrd = runCli({"convert", kColdRoom, path("c.vrd"), "--calibrated"});
    // Refused as a usage error, with no file left at the target path.
    EXPECT_EQ(vrd.exitCode, 2);
    EXPECT_FALSE(QFile::exists(path("c.vrd")));

    const CliRun printed =
        runCli({"print", kColdRoom, "--sheet", "--calibrated", "-o", path("c.pdf")});
    ASSERT_EQ(printed.exitCode, 0) << printed.err.toStdString();
    const korvalo::test::PdfText pdf = korvalo::test::readPdfText(path("c.pdf"));
    // The comma belongs to the searched word, since the note reads "C-123, due" and words are
    // split at spaces. The ASSERT protects front() on the next line, which needs a non-empty
    // result.
    ASSERT_FALSE(pdf.find(1, QStringLiteral("C-123,")).empty());
    const double noteTop = pdf.find(1, QStringLiteral("C-123,")).front().yMin;
    EXPECT_FALSE(pdf.find(1, QStringLiteral("8.50")).empty());
    // Below the sheet, above nothing but the page's foot.
    for (const auto& word : pdf.words)
        if (word.page == 1 && word.text == QStringLiteral("9.00"))
            ADD_FAILURE() << "a raw value printed at " << word.yMin;
    // yMin is measured from the top of the page, so a larger value is further down: the note has
    // to stand in the lower half.
    EXPECT_GT(noteTop, pdf.pageHeightMm / 2);
}

TEST_F(CalibrationCli, TheReleaseReportIsCalibratedOnRequestAndNamesTheStoredData) {
    calibrateTemperature();
    const CliRun made = runCli({"report", kColdRoom, "--calibrated", "-o", path("calibrated.pdf")});
    ASSERT_EQ(made.exitCode, 0) << made.err.toStdString();
    ASSERT_EQ(runCli({"report", kColdRoom, "-o", path("raw.pdf")}).exitCode, 0);
    const korvalo::test::PdfText calibrated = korvalo::test::readPdfText(path("calibrated.pdf"));
    const korvalo::test::PdfText raw = korvalo::test::readPdfText(path("raw.pdf"));
    EXPECT_FALSE(calibrated.find(1, QStringLiteral("Calibration")).empty());
    EXPECT_FALSE(calibrated.find(1, QStringLiteral("C-123,")).empty());
    EXPECT_TRUE(raw.find(1, QStringLiteral("C-123,")).empty());
    // Max. 9 read 0.5 high.
    const auto maxRow = [](const korvalo::test::PdfText& pdf) {
        // Finds the label, then takes the second word of the row at the same height, the first
        // value beside it. A missing label gives an empty string, so the comparison fails rather
        // than front() being called on nothing.
        const auto label = pdf.find(1, QStringLiteral("Max."));
        return label.empty() ? QString() : pdf.row(1, label.front().yMin).at(1).text;
    };
    EXPECT_EQ(maxRow(raw), QStringLiteral("9.00"));
    EXPECT_EQ(maxRow(calibrated), QStringLiteral("8.50"));
    // Both name the data as stored.
    const auto sha = [](const korvalo::test::PdfText& pdf) {
        // Here the last word of the label's row is taken, the digest itself.
        const auto label = pdf.find(1, QStringLiteral("SHA-256:"));
        return label.empty() ? QString() : pdf.row(1, label.front().yMin).back().text;
    };
    // Checked first because two missing labels would give two empty strings, which compare equal
    // below.
    EXPECT_FALSE(sha(raw).isEmpty());
    EXPECT_EQ(sha(calibrated), sha(raw));

    // Calibrations are kept in the archive, so asking for one while ruling the archive out is a
    // contradiction in the arguments: exit code 2.
    const CliRun unarchived =
        runCli({"report", kColdRoom, "--calibrated", "--no-archive", "-o", path("x.pdf")});
    EXPECT_EQ(unarchived.exitCode, 2);
}

} // namespace
