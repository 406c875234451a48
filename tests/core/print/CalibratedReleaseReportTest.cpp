// A release report of calibrated values: judged and drawn from the corrected copy, named by
// the stored values' SHA-256, and saying in its header which calibration it relies on.
#include "core/archive/DatasetDigest.h"
#include "core/print/ReleaseReportLayout.h"
#include "core/report/ReleaseReport.h"

#include <gtest/gtest.h>

using namespace korvalo;
using namespace korvalo::print;

namespace {

// Ten minutes of channel 1 at 7.6 °C, 8.4 °C at minute 5.
DataFileContent coldRoom() {
    DataFileContent content;
    content.DataTitle = QStringLiteral("Cold room 3");
    content.RecorderName = QStringLiteral("KV-TH2");
    content.ChannelCount = 1;
    content.ChannelInfo[0] = {
        QStringLiteral("1"), QStringLiteral("Temperature"), QStringLiteral("\u00B0C"), {}};
    for (int j = 0; j < 10; ++j) {
        // The minute is padded to two digits with zeros, so j = 5 gives "2026-12-01 00:05:00".
        content.SampleTime.push_back(
            QStringLiteral("2026-12-01 00:%1:00").arg(j, 2, 10, QChar('0')));
        // Slot 0 holds channel 1; the slots without a value are zero.
        content.SampleValue.push_back({j == 5 ? 8.4F : 7.6F});
    }
    // The count is a field of its own and has to match the two vectors filled above.
    content.SampleCount = 10;
    return content;
}

// The probe reads 0.5 °C high: 8.4 is 7.9, within a high limit of 8.
ChannelCalibration readsHigh(const QDate& due) {
    ChannelCalibration calibration;
    // Recorder type, title and channel repeat those of coldRoom(), so the calibration belongs to
    // that data.
    calibration.recorderType = QStringLiteral("KV-TH2");
    calibration.title = QStringLiteral("Cold room 3");
    // Channels count from 1 here, while ChannelInfo and the profile's levels count slots from 0.
    calibration.channel = 1;
    // The offset is added to the stored value: 8.4 becomes 7.9 and 7.6 becomes 7.1.
    calibration.offset = -0.5;
    calibration.certificate = QStringLiteral("C-123");
    calibration.calibrated = QDate(2026, 6, 30);
    calibration.due = due;
    return calibration;
}

analysis::AlarmProfile highOf8() {
    analysis::AlarmProfile profile;
    profile.name = QStringLiteral("Vaccine 2-8");
    // Despite the name's "2-8", the high limit is the only one set, so the verdict depends on the
    // maximum alone.
    profile.level(0, analysis::AlarmLevel::High1) = analysis::AlarmLimit{8.0, {}};
    return profile;
}

QString valueOf(const std::vector<PlacedText>& placed, const QString& label) {
    // Both texts must have exactly the same y. Of several texts to the right, the first in placing
    // order is returned, not the nearest.
    for (const PlacedText& p : placed)
        if (p.text == label)
            for (const PlacedText& q : placed)
                if (q.yMm == p.yMm && q.xMm > p.xMm)
                    return q.text;
    return QStringLiteral("<none>");
}

// Two reports are made from the same stored values, first without and then with the calibration,
// so a difference in the verdict can come only from the correction.
TEST(CalibratedReleaseReport, IsJudgedOnTheCorrectedValuesAndSaysSo) {
    const DataFileContent content = coldRoom();
    const QString printedAt = QStringLiteral("2027-06-10T08:00:00Z");
    const auto raw =
        report::makeReleaseReport(viewOf(content), highOf8(), {}, {}, printedAt, 83.144);
    // The verdict may be absent, so it is tested before it is dereferenced. Uncorrected, 8.4 is
    // above 8 and gives the alarm.
    ASSERT_TRUE(raw->review.verdict);
    EXPECT_TRUE(raw->review.verdict->alarm);
    EXPECT_TRUE(raw->content.calibration.isEmpty());

    // The false keeps the temperatures in Celsius; the calibrations follow it as a list.
    const auto made = report::makeReleaseReport(viewOf(content), highOf8(), {}, {}, printedAt,
                                                83.144, false, {readsHigh(QDate(2027, 6, 30))});
    ASSERT_TRUE(made->ok);
    ASSERT_TRUE(made->review.verdict);
    EXPECT_FALSE(made->review.verdict->alarm);
    // 8.4F is stored about 4e-7 below 8.4, so the corrected maximum can't equal 7.9 exactly.
    EXPECT_NEAR(made->review.analysis.channels[0].max, 7.9, 1e-6);
    // The report names the data as stored.
    EXPECT_EQ(made->content.metadata.dataSha256, datasetSha256(viewOf(content)));
    // Correcting the values must not change the digest, or the report would no longer lead back to
    // the stored data.
    EXPECT_EQ(made->content.metadata.dataSha256, raw->content.metadata.dataSha256);

    // Due 20 days after printing: the header warns.
    const std::vector<ReleasePage> pages = releaseReportPages(made->content);
    ASSERT_FALSE(pages.empty());
    EXPECT_EQ(valueOf(pages[0].body, QStringLiteral("Calibration")),
              QStringLiteral("calibrated with certificate C-123, due 2027-06-30"));
    // The first entry is the statement beside the header label, the second the warning about the
    // due date.
    EXPECT_EQ(made->content.calibration,
              (QStringList{QStringLiteral("calibrated with certificate C-123, due 2027-06-30"),
                           QStringLiteral("Calibration of channel 1 (certificate C-123) is due "
                                          "2027-06-30")}));
    // With more than a year left until the due date the warning is gone and the statement stays.
    const auto later = report::makeReleaseReport(viewOf(content), highOf8(), {}, {}, printedAt,
                                                 83.144, false, {readsHigh(QDate(2028, 6, 30))});
    EXPECT_EQ(later->content.calibration.size(), 1);
}

} // namespace
