// What a calibration applied changes: the shown copy, its statistics and analysis, every export
// form with its calibration line before the stamp; and what it leaves raw: the state record and
// the data file written from it.
#include "core/analysis/Fahrenheit.h"
#include "core/calibration/CalibratedDataset.h"
#include "core/files/DataFile.h"
#include "core/files/export/ExportFormat.h"
#include "core/files/export/XlsWorkbook.h"
#include "core/print/AnalysisReportLayout.h"
#include "core/state/User.h"
#include "support/core/ExportDataset.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace korvalo;

namespace {

// Follows a calibration from the user record into what the program shows, prints and exports. The
// fixture fills the shared record, keeps its raw encoding and then sets a two-point calibration on
// the humidity channel. The tests compare display copies, print analysis and export files with
// values corrected by calibratedSample, and check that the record still encodes to the raw bytes.
// The last test works without the shared record and checks which stored calibrations are picked
// for a dataset. The note text here has to match the certificate and due date in
// humidityCalibration.
const QString kNote = QStringLiteral("calibrated with certificate C-123, due 2027-06-30");
const OutputStamp kStamp{QString(64, QLatin1Char('a')),
                         QStringLiteral("7 %1 2027-01-03T09:00:00.123Z").arg(QString(64, 'b'))};

// The humidity channel (recorder channel 2, slot 1) read 2 %RH low at 0 and 1 %RH high at 100.
ChannelCalibration humidityCalibration() {
    ChannelCalibration calibration;
    calibration.recorderType = QStringLiteral("Demo recorder");
    calibration.title = QStringLiteral("Cold room \u6E29\u5EA6");
    calibration.channel = 2;
    // Each point is a raw reading followed by its reference value. The line through them is 2 +
    // 0.97 * raw, so a reading of 50 becomes 50.5 and one of 100 becomes 99.
    calibration.first = {0.0, 2.0};
    calibration.second = {100.0, 99.0};
    calibration.certificate = QStringLiteral("C-123");
    calibration.calibrated = QDate(2026, 6, 30);
    calibration.due = QDate(2027, 6, 30);
    return calibration;
}

// Expected values go through the same function as the outputs, so both are rounded to float alike
// and can be compared exactly. Whether the formula itself is right is tested in
// CalibrationTest.cpp.
float corrected(float raw) {
    return calibratedSample(humidityCalibration(), raw);
}

class CalibratedOutputs : public ::testing::Test {
protected:
    void SetUp() override {
        test::fillDataset(2, 20);
        // The raw bytes must be taken before the calibration is set; taken later, they could not
        // show that a calibration leaves data files alone.
        rawFile = encodeDataFile(viewOf(user()));
        user().Calibration = {humidityCalibration()};
    }
    QByteArray rawFile;
};

TEST_F(CalibratedOutputs, TheShownCopyIsCorrectedAndTheRecordStaysRaw) {
    const UserRecord& u = user();
    const analysis::DisplayRecord display(u);
    const UserRecord& shown = display.get();
    // The maximum starts from the first corrected sample, not from zero, so it would also hold for
    // data that is negative throughout.
    float max = corrected(u.SampleValue[0][1]);
    for (int i = 0; i < u.SampleCount; ++i) {
        EXPECT_EQ(shown.SampleValue[i][0], u.SampleValue[i][0]) << "uncalibrated channel";
        EXPECT_EQ(shown.SampleValue[i][1], corrected(u.SampleValue[i][1]));
        max = std::max(max, corrected(u.SampleValue[i][1]));
    }
    // The statistics are doubles made from float samples. Widening a float is exact, so equality
    // is the right check here.
    EXPECT_EQ(shown.ChannelStats[StatMax][1], static_cast<double>(max));
    // The corrected maximum has to differ from the raw one, or statistics merely copied from the
    // record could pass unnoticed. Channel 1 has no calibration, so its maximum has to stay the
    // same.
    EXPECT_NE(shown.ChannelStats[StatMax][1], u.ChannelStats[StatMax][1]);
    EXPECT_EQ(shown.ChannelStats[StatMax][0], u.ChannelStats[StatMax][0]);

    // The analysis of a printout reads the corrected values.
    const analysis::DatasetAnalysis printed = print::analysisForPrint(u);
    EXPECT_EQ(printed.channels[1].max, static_cast<double>(max));
    // Data files keep the raw values.
    EXPECT_EQ(encodeDataFile(viewOf(u)), rawFile);
}

TEST_F(CalibratedOutputs, FahrenheitIsAppliedToTheCorrectedTemperature) {
    ChannelCalibration temperature = humidityCalibration();
    temperature.channel = 1;
    temperature.offset = 0.5;
    // Channel 1 lies in slot 0, the temperature. The two points of humidityCalibration stay set
    // beside the offset, and the expected value comes from the same calibration, so the test does
    // not depend on which of them is used.
    user().Calibration = {temperature};
    user().Fahrenheit = kTrue;
    const analysis::DisplayRecord display(user());
    EXPECT_TRUE(display.fahrenheit());
    // The order shows in the result: 20 °C with an offset of 0.5 is 20.5 °C or 68.9 °F, while
    // adding the offset after the conversion would give 68.5.
    EXPECT_EQ(display.get().SampleValue[3][0], analysis::sampleToFahrenheit(calibratedSample(
                                                   temperature, user().SampleValue[3][0])));
}

TEST_F(CalibratedOutputs, EveryTextFormSaysSoOnTheLineBeforeTheStamp) {
    // The exports print samples with two decimals, so the corrected value is looked for in that
    // form.
    const QByteArray humidity = QByteArray::number(corrected(user().SampleValue[5][1]), 'f', 2);
    for (const ExportFormat format :
         {ExportFormat::TextReport, ExportFormat::Document, ExportFormat::Csv}) {
        SCOPED_TRACE(exportExtension(format).toStdString());
        const QByteArray calibrated = encodeExport(format, user(), {}, kStamp);
        const qsizetype note = calibrated.indexOf(kNote.toUtf8());
        const qsizetype stamp = calibrated.indexOf("Data SHA-256: ");
        // indexOf gives -1 for a missing note, which would pass the order check below, so the
        // note's presence is settled first.
        ASSERT_GE(note, 0);
        EXPECT_LT(note, stamp);
        // Nothing but the line's end and quoting between the two lines.
        EXPECT_LE(stamp - (note + kNote.size()), 10);
        EXPECT_TRUE(calibrated.contains(humidity));

        // The record is shared by all turns of the loop. The calibration has to be put back after
        // the raw export, or the next format would be written without its note.
        user().Calibration.clear();
        const QByteArray raw = encodeExport(format, user(), {}, kStamp);
        user().Calibration = {humidityCalibration()};
        EXPECT_FALSE(raw.contains("calibrated with"));
    }
}

TEST_F(CalibratedOutputs, TheWorkbookHasTheRowBeforeTheStampRowsOfEachSheet) {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("calibrated.xls"));
    ASSERT_TRUE(exportDataset(ExportFormat::Workbook, user(), path, {}, kStamp).ok());
    QProcess process;
    // The workbook is read by a separate implementation, Python's xlrd, and not by the project's
    // own code. The script prints the first cell of the last three rows of every sheet as one JSON
    // array per sheet.
    const QString script =
        QStringLiteral("import json,sys,xlrd\n"
                       "b=xlrd.open_workbook(sys.argv[1])\n"
                       "print(json.dumps([[s.cell_value(r,0) for r in range(s.nrows-3,s.nrows)] "
                       "for s in b.sheets()]))\n");
    // The system interpreter is preferred, and the one on the PATH is used only where that file
    // does not exist.
    process.start(QFileInfo::exists("/usr/bin/python3") ? "/usr/bin/python3" : "python3",
                  {"-c", script, path});
    ASSERT_TRUE(process.waitForFinished(60000));
    // A missing xlrd or an unreadable workbook ends the script with a non-zero code, and its error
    // output then explains the failure.
    ASSERT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    const QJsonArray sheets = QJsonDocument::fromJson(process.readAllStandardOutput()).array();
    ASSERT_EQ(sheets.size(), 2);
    for (const QJsonValue& sheet : sheets) {
        const QJsonArray rows = sheet.toArray();
        // The rows run from top to bottom, so the note is third from last, followed by the digest
        // and the anchor.
        EXPECT_EQ(rows[0].toString(), kNote);
        EXPECT_TRUE(rows[1].toString().startsWith(QStringLiteral("Data SHA-256: ")));
        EXPECT_TRUE(rows[2].toString().startsWith(QStringLiteral("Archive anchor: ")));
    }
}

TEST(CalibrationsForDataset, TakeTheRecordersChannelsByTheirNumbers) {
    DataFileContent content;
    content.RecorderName = QStringLiteral("TH-42");
    content.DataTitle = QStringLiteral("Cold room 3");
    content.ChannelCount = 2;
    // Slot 0 holds the recorder's channel 3, slot 1 one whose number is not one.
    content.ChannelInfo[0] = {QStringLiteral("3"), QStringLiteral("T"), QStringLiteral("C"), {}};
    // A channel number that cannot be read as a number falls back to the position: slot 1 counts
    // as channel 2.
    content.ChannelInfo[1] = {QStringLiteral("x"), QStringLiteral("T"), QStringLiteral("C"), {}};
    content.SampleCount = 1;
    content.SampleTime = {QStringLiteral("2026-12-01 00:00:00")};
    content.SampleValue = {{10.0F, 20.0F}};
    const auto at = [](int channel, double offset, const QString& title) {
        ChannelCalibration calibration;
        calibration.recorderType = QStringLiteral("TH-42");
        calibration.title = title;
        calibration.channel = channel;
        calibration.offset = offset;
        return calibration;
    };
    // The offsets are powers of two, so the sum added to a sample tells which calibrations were
    // applied. Slot 0 goes from 10 to 11 by the entry for channel 3 alone, slot 1 from 20 to 22 by
    // the one for channel 2.
    const std::vector<ChannelCalibration> stored = {
        at(3, 1.0, QStringLiteral("Cold room 3")), at(2, 2.0, QStringLiteral("Cold room 3")),
        at(1, 4.0, QStringLiteral("Cold room 4")), at(4, 8.0, QStringLiteral("Cold room 3"))};
    const RecorderCalibration found = calibrationsForDataset(viewOf(content), stored);
    ASSERT_EQ(found.size(), 2U); // channel 4 is not in the data, room 4 another recorder
    // The correction is made in place, so the samples read below are those of content itself.
    calibrateContent(content, found);
    EXPECT_EQ(content.SampleValue[0][0], 11.0F);
    EXPECT_EQ(content.SampleValue[0][1], 22.0F); // slot 1 stands for channel 2
}

} // namespace
