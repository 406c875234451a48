// Every export form with °F on: temperature values, statistics and units in °F, humidity as it
// is, and the record itself left in °C.
#include "core/files/export/ExportFormat.h"
#include "core/state/Statistics.h"
#include "core/state/User.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace korvalo;

namespace {

const QString kDegreesF = QStringLiteral("\u00B0F");
const QString kDegreesC = QStringLiteral("\u00B0C");

// Temperature 25 and 20 °C (77 and 68 °F; average 22.5 °C = 72.5 °F), humidity 40 and 50 %RH.
void fillTwoSamples() {
    resetUser();
    UserRecord& u = user();
    u.DataTitle = QStringLiteral("Cold room");
    u.ChannelCount = 2;
    u.ChannelInfo[0] = {QStringLiteral("1"), QStringLiteral("Temperature"), kDegreesC, {}};
    u.ChannelInfo[1] = {QStringLiteral("2"), QStringLiteral("Humidity"), QStringLiteral("%RH"), {}};
    u.SampleCount = 2;
    u.SampleTime[0] = QStringLiteral("2026-12-18 10:00:00");
    u.SampleTime[1] = QStringLiteral("2026-12-18 10:01:00");
    u.SampleValue[0] = {25.0f, 40.0f};
    u.SampleValue[1] = {20.0f, 50.0f};
    u.ViewCount = 2;
    ComputeStatistics();
}

QByteArray contents(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The workbook's cells as xlrd (an independent reader) reads them, one line each: text cells
// as their text, number cells as the shortest text of their value.
QString workbookCells(const QString& path) {
    const QString python = QFileInfo::exists(QStringLiteral("/usr/bin/python3"))
                               ? QStringLiteral("/usr/bin/python3")
                               : QStringLiteral("python3");
    QProcess process;
    process.start(
        python, {QStringLiteral(KORVALO_SOURCE_DIR "/tests/core/files/export/read_xls.py"), path});
    EXPECT_TRUE(process.waitForFinished(300000));
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    QStringList cells;
    const QJsonArray sheets = QJsonDocument::fromJson(process.readAllStandardOutput())
                                  .object()[QStringLiteral("sheets")]
                                  .toArray();
    for (const QJsonValue& sheet : sheets)
        for (const QJsonValue& entry : sheet.toObject()[QStringLiteral("cells")].toArray()) {
            const QJsonValue value = entry.toArray()[3];
            cells << (value.isDouble() ? QString::number(value.toDouble()) : value.toString());
        }
    return cells.join(QLatin1Char('\n'));
}

struct FormCase {
    ExportFormat format;
    const char* file;
    QString (*read)(const QString& path);
    const char* temperature; // 25 °C in the form's number form, in °F
    const char* humidity;    // 40 %RH, as it is
    const char* unit;        // how the form writes "°F"
    const char* statistics;  // the temperature channel's statistics, or nothing
};

QString utf8Text(const QString& path) {
    return QString::fromUtf8(contents(path));
}
QString rtfSource(const QString& path) {
    return QString::fromLatin1(contents(path));
}

class FahrenheitExport : public ::testing::TestWithParam<FormCase> {};

TEST_P(FahrenheitExport, TemperatureChannelsInFahrenheitHumidityAsItIs) {
    const FormCase& c = GetParam();
    fillTwoSamples();
    user().Fahrenheit = kTrue;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = QDir(dir.path()).filePath(QLatin1String(c.file));
    ASSERT_TRUE(exportDataset(c.format, user(), path).ok());

    const QString text = c.read(path);
    EXPECT_TRUE(text.contains(QString::fromUtf8(c.temperature))) << text.toStdString();
    EXPECT_TRUE(text.contains(QString::fromUtf8(c.humidity))) << text.toStdString();
    EXPECT_TRUE(text.contains(QString::fromUtf8(c.unit))) << text.toStdString();
    if (c.statistics) {
        EXPECT_TRUE(text.contains(QString::fromUtf8(c.statistics))) << text.toStdString();
    }
    // Nothing of the temperature channel is left in °C.
    for (const char* celsius : {"25.00", "\u00B0C", "\\'b0C"})
        EXPECT_FALSE(text.contains(QString::fromUtf8(celsius))) << celsius;

    // The record shown in °F is a copy: the dataset keeps °C.
    EXPECT_EQ(user().SampleValue[0][0], 25.0f);
    EXPECT_EQ(user().ChannelInfo[0].Unit, kDegreesC);
    EXPECT_EQ(user().ChannelStats[StatMax][0], 25.0);
}

INSTANTIATE_TEST_SUITE_P(
    Forms, FahrenheitExport,
    ::testing::Values(
        FormCase{ExportFormat::TextReport, "r.txt", utf8Text, "       77.00       40.00", "40.00",
                 "Temperature(\u00B0F)", "Unit:\u00B0F,Max.:77.00,Min.:68.00,Average:72.50"},
        FormCase{ExportFormat::Document, "r.doc", rtfSource, "77.00", "40.00",
                 "Temperature(\\'b0F)", "Unit:\\'b0F,Max.:77.00,Min:68.00,Average:72.50"},
        FormCase{ExportFormat::Workbook, "r.xls", workbookCells, "\n77\n40\n", "\n40\n",
                 "Temperature(\u00B0F)", "Unit:\u00B0F,Max.:77.00,Min.:68.00,Average:72.50"},
        FormCase{ExportFormat::Csv, "r.csv", utf8Text, ",77,40\r\n", ",40\r\n",
                 "Temperature (\u00B0F)", nullptr}),
    [](const auto& instance) { return std::string(instance.param.file).substr(2); });

} // namespace
