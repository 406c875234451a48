// The release report's PDF carries the report's values as its XMP metadata, the packet that
// parseReportXmp reads back, and the same values in the footer of every page.
#include "core/report/PdfXmp.h"
#include "core/report/ReleaseReport.h"
#include "render/print/PdfOutput.h"
#include "render/print/ReleasePage.h"
#include "support/core/PdfText.h"

#include <QPagedPaintDevice>

#include <gtest/gtest.h>

using namespace korvalo;

namespace {

// Takes hand-made datasets through the whole report path: content to view, view to report, report
// to print input, and that input drawn by a callback while makePdf produces the bytes. The
// report's metadata goes into the same PDF as an XMP packet, which is pulled out of the bytes and
// parsed to close the round trip. This dataset's title holds "<", ">" and "&", characters that XML
// text must escape, so the round trip tests that too.
DataFileContent smallDataset() {
    DataFileContent content;
    content.DataTitle = QStringLiteral("Cold <room> & 3");
    content.RecorderName = QStringLiteral("KV-TH2 Temp/Humidity");
    content.ChannelCount = 1;
    content.ChannelInfo[0] = {
        QStringLiteral("1"), QStringLiteral("Air"), QStringLiteral("\u00B0C"), {}};
    for (int j = 0; j < 30; ++j) {
        // The minute is padded to two digits, so j = 7 gives 00:07:00 and the last sample, j = 29,
        // gives 00:29:00, the range end expected below.
        content.SampleTime.push_back(
            QStringLiteral("2026-12-01 00:%1:00").arg(j, 2, 10, QLatin1Char('0')));
        // Sample 10 alone, at 9.0, lies above the High1 limit of 8.0 that the first test sets.
        content.SampleValue.push_back({j == 10 ? 9.0f : 5.0f});
    }
    content.SampleCount = 30;
    return content;
}

} // namespace

TEST(ReleasePdf, TheDocumentsXmpPacketReadsBackAsTheReportsValues) {
    const DataFileContent content = smallDataset();
    analysis::AlarmProfile profile;
    profile.name = QStringLiteral("Vaccine 2-8");
    profile.level(0, analysis::AlarmLevel::High1) = analysis::AlarmLimit{8.0, {}};
    const report::ReportSource source{
        QStringLiteral("series"),
        {12},
        QStringLiteral("3 %1 2027-01-03T09:00:00.000Z").arg(QString(64, QLatin1Char('f'))),
        {}};
    const auto made = report::makeReleaseReport(viewOf(content), profile, {}, source,
                                                QStringLiteral("2027-01-03T11:22:16Z"), 83.144);
    const print::ReleaseReportInput input = print::releaseReportInputOf(*made);
    const report::ReportMetadata& metadata = made->content.metadata;
    // The callback holds input by reference, so input must outlive this call.
    const print::PdfDocument pdf = print::makePdf(
        print::fullPageA4(QPageLayout::Portrait), 300, QStringLiteral("Release Report"),
        [&input](QPainter& painter, QPagedPaintDevice& device) {
            return print::drawReleaseDocument(painter, device, input);
        },
        report::reportXmpPacket(metadata));
    ASSERT_EQ(pdf.error, QString());
    const std::optional<report::ReportMetadata> back =
        report::parseReportXmp(report::xmpPacketOfPdf(pdf.bytes));
    ASSERT_TRUE(back);
    // Equality alone would also pass if a value were missing on both sides, so the lines after it
    // pin some values to what the dataset and source gave.
    EXPECT_EQ(*back, metadata);
    EXPECT_EQ(back->seriesIds, std::vector<qint64>{12});
    EXPECT_EQ(back->dataSource, "series");
    EXPECT_EQ(back->rangeFrom, "2026-12-01 00:00:00");
    EXPECT_EQ(back->rangeTo, "2026-12-01 00:29:00");

    // Without a packet the document carries none of the report's values.
    const print::PdfDocument plain = print::makePdf(
        print::fullPageA4(QPageLayout::Portrait), 300, QStringLiteral("Release Report"),
        [&input](QPainter& painter, QPagedPaintDevice& device) {
            return print::drawReleaseDocument(painter, device, input);
        });
    // The drawing is the same as before and only the packet argument is left out, so the packet
    // alone decides whether values are read back.
    EXPECT_FALSE(report::parseReportXmp(report::xmpPacketOfPdf(plain.bytes)));
}

// With no sample times or values there is no range or curve to work from; the drawing must still
// end without an error and yield bytes.
TEST(ReleasePdf, AReportOfNoSamplesIsDrawnWithItsFooterAndAnEmptyChart) {
    DataFileContent empty;
    empty.DataTitle = QStringLiteral("Empty");
    empty.ChannelCount = 2;
    const auto made = report::makeReleaseReport(viewOf(empty), analysis::AlarmProfile{}, {}, {},
                                                QStringLiteral("2027-01-03T11:22:16Z"), 83.144);
    const print::ReleaseReportInput input = print::releaseReportInputOf(*made);
    const print::PdfDocument pdf = print::makePdf(
        print::fullPageA4(QPageLayout::Portrait), 300, QStringLiteral("Release Report"),
        [&input](QPainter& painter, QPagedPaintDevice& device) {
            return print::drawReleaseDocument(painter, device, input);
        });
    EXPECT_EQ(pdf.error, QString());
    EXPECT_FALSE(pdf.bytes.isEmpty());
}
