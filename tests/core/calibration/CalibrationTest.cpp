// The correction of one and two points, the due date's warning, and the texts the outputs carry.
#include "core/calibration/Calibration.h"
#include "core/calibration/CalibrationJson.h"

#include <gtest/gtest.h>

using namespace korvalo;

namespace {

// Tests the calibration arithmetic and the texts made from it, without a dataset. Two builders
// supply the calibrations: this one makes an offset with a fixed certificate and dates, and
// points() turns such a calibration into a two-point one. The tests cover the corrected value, the
// due state on a given day, the warnings and the note, the parsing of typed points and the way
// through JSON and back.
ChannelCalibration offset(double value) {
    ChannelCalibration calibration;
    calibration.channel = 1;
    calibration.offset = value;
    calibration.certificate = QStringLiteral("C-123");
    calibration.calibrated = QDate(2026, 6, 30);
    calibration.due = QDate(2027, 6, 30);
    return calibration;
}

ChannelCalibration points(CalibrationPoint first, CalibrationPoint second) {
    ChannelCalibration calibration = offset(0);
    // The offset has to be empty and not zero, since a set offset is itself a form of correction.
    calibration.offset.reset();
    calibration.first = first;
    calibration.second = second;
    return calibration;
}

TEST(Calibration, CorrectsByAnOffsetOrOnTheLineThroughTwoPoints) {
    struct Case {
        const char* name;
        ChannelCalibration calibration;
        double raw;
        double expected;
    };
    // Outside the two points the line simply goes on. Through (0, 0.5) and (100, 99) the slope is
    // 0.985, so 120 gives 0.5 + 118.2 = 118.7. Through (10, 12) and (30, 31) it is 0.95, so 0
    // gives 12 - 9.5 = 2.5. The order in which the points are given must not matter, and the slope
    // may be negative.
    const Case cases[] = {
        {"offset up", offset(0.3), 20.0, 20.3},
        {"offset down, below zero", offset(-1.25), 0.5, -0.75},
        {"at the first point", points({0, 0.5}, {100, 99}), 0, 0.5},
        {"at the second point", points({0, 0.5}, {100, 99}), 100, 99},
        {"between the points", points({0, 0.5}, {100, 99}), 50, 49.75},
        {"beyond the second point", points({0, 0.5}, {100, 99}), 120, 118.7},
        {"below the first point", points({10, 12}, {30, 31}), 0, 2.5},
        {"points given high first", points({30, 31}, {10, 12}), 20, 21.5},
        {"a falling line", points({0, 10}, {10, 0}), 4, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The tolerance only absorbs the rounding of double arithmetic; it is far below any step a
        // recorder could show.
        EXPECT_NEAR(calibratedValue(c.calibration, c.raw), c.expected, 1e-12);
    }
    // A stored float is corrected in double and rounded once.
    EXPECT_EQ(calibratedSample(offset(0.1), 20.2F), static_cast<float>(20.2F + 0.1));
}

TEST(Calibration, WarnsOfADueDatePastOrWithinThirtyDays) {
    // The day is passed in rather than taken from the clock, so the limits can be hit exactly.
    const QDate today(2027, 6, 1);
    struct Case {
        QDate due;
        CalibrationDue expected;
    };
    // The due day itself is not yet overdue, and the thirtieth day ahead still counts as soon.
    const Case cases[] = {
        {QDate(2027, 5, 31), CalibrationDue::Overdue},
        {QDate(2027, 6, 1), CalibrationDue::DueSoon},
        {QDate(2027, 7, 1), CalibrationDue::DueSoon}, // 30 days ahead
        {QDate(2027, 7, 2), CalibrationDue::Valid},   // 31 days ahead
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.due.toString(Qt::ISODate).toStdString());
        EXPECT_EQ(calibrationDue(c.due, today), c.expected);
    }

    ChannelCalibration overdue = offset(0);
    overdue.due = QDate(2027, 5, 1);
    ChannelCalibration soon = points({0, 0}, {1, 1});
    soon.channel = 2;
    soon.certificate = QStringLiteral("C-7");
    soon.due = QDate(2027, 6, 20);
    ChannelCalibration valid = offset(0);
    valid.channel = 3;
    valid.due = QDate(2027, 12, 31);
    // The warnings keep the order of the calibrations and leave out those that are still valid.
    // The wording changes from "was due" to "is due" when the date is not yet past.
    EXPECT_EQ(calibrationDueWarnings({overdue, soon, valid}, today),
              (QStringList{QStringLiteral("Calibration of channel 1 (certificate C-123) was due "
                                          "2027-05-01"),
                           QStringLiteral("Calibration of channel 2 (certificate C-7) is due "
                                          "2027-06-20")}));
    EXPECT_TRUE(calibrationDueWarnings({valid}, today).isEmpty());
}

TEST(Calibration, TheNoteNamesEachCertificateAndDueDateOnce) {
    ChannelCalibration second = offset(1);
    second.channel = 2;
    ChannelCalibration other = offset(1);
    other.channel = 3;
    other.certificate = QStringLiteral("C-9");
    other.due = QDate(2027, 1, 31);
    // Two channels that share certificate and due date give one entry; a differing pair is added
    // after a semicolon.
    EXPECT_EQ(calibrationNote({offset(0), second}),
              QStringLiteral("calibrated with certificate C-123, due 2027-06-30"));
    EXPECT_EQ(calibrationNote({offset(0), second, other}),
              QStringLiteral("calibrated with certificate C-123, due 2027-06-30; certificate "
                             "C-9, due 2027-01-31"));
    EXPECT_TRUE(calibrationNote({}).isEmpty());
}

TEST(Calibration, ReadsTwoPointsAndRefusesWhatIsNotTwoDistinctOnes) {
    const auto read = parseCalibrationPoints(QStringLiteral("0=0.4, 50.5=50.1"));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->first.raw, 0.0);
    EXPECT_EQ(read->first.reference, 0.4);
    EXPECT_EQ(read->second.raw, 50.5);
    EXPECT_EQ(read->second.reference, 50.1);
    // "1=2,1=5" has two references for one raw value, so no line with a slope exists. A third
    // point and an infinite value are refused as well, not ignored.
    for (const char* text :
         {"", "1=2", "1=2,3", "1=2,1=5", "a=1,2=3", "1=2,3=4,5=6", "1=inf,2=3"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(parseCalibrationPoints(QString::fromUtf8(text)));
    }
}

TEST(Calibration, JsonGivesBackTheSameCalibration) {
    // None of these decimals is exact in binary, yet they are compared for equality, so the JSON
    // has to carry enough digits to restore each double. The quotes in the title have to be
    // escaped and restored.
    ChannelCalibration two = points({0.1, 0.2}, {99.9, 100.3});
    two.recorderType = QStringLiteral("TH-42");
    two.title = QStringLiteral("Cold room \"3\"");
    for (const ChannelCalibration& calibration : {offset(-0.05), two}) {
        const auto back = calibrationFromJson(calibrationJson(calibration));
        ASSERT_TRUE(back);
        EXPECT_EQ(back->title, calibration.title);
        // Comparing the optionals also checks that a two-point calibration comes back without an
        // offset instead of with zero.
        EXPECT_EQ(back->offset, calibration.offset);
        EXPECT_EQ(back->first.reference, calibration.first.reference);
        EXPECT_EQ(back->second.raw, calibration.second.raw);
        EXPECT_EQ(back->calibrated, calibration.calibrated);
        EXPECT_EQ(back->due, calibration.due);
    }
}

} // namespace
