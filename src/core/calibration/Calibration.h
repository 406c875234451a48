#pragma once

// A recorder channel's calibration: an offset, or two points (raw -> true) between which its
// readings are corrected on a straight line, with the certificate that gives it and the dates
// it holds from and until.

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>
#include <vector>

namespace korvalo {

struct CalibrationPoint {
    double raw = 0.0;
    double reference = 0.0; // the true value at raw
};

struct ChannelCalibration {
    QString recorderType; // the type name (RecorderName)
    QString title;        // the recorder's title (DataTitle)
    int channel = 0;      // the recorder's channel, 1 .. 4
    // One point: true = raw + offset. Otherwise two points.
    std::optional<double> offset;
    CalibrationPoint first;
    CalibrationPoint second;
    QString certificate;
    QDate calibrated;
    QDate due;
};

// The calibrations of one recorder's channels (at most one per channel).
using RecorderCalibration = std::vector<ChannelCalibration>;

// The true value of a raw reading.
double calibratedValue(const ChannelCalibration& calibration, double raw);
// A stored 32-bit reading corrected in double, then the nearest 32-bit float.
float calibratedSample(const ChannelCalibration& calibration, float raw);

// A due date is announced this many days ahead.
inline constexpr int kCalibrationDueNoticeDays = 30;

enum class CalibrationDue { Valid, DueSoon, Overdue };

// Overdue when due is before today, DueSoon when it is at most kCalibrationDueNoticeDays
// ahead, else Valid.
CalibrationDue calibrationDue(const QDate& due, const QDate& today);

// The calibration of channel (1 .. 4) among those of a recorder, or nullptr.
const ChannelCalibration* calibrationOfChannel(const RecorderCalibration& calibrations,
                                               int channel);

// What every calibrated output says: "calibrated with certificate C-123, due 2027-06-30";
// channels with other certificates or due dates follow after "; ". Empty for none.
QString calibrationNote(const RecorderCalibration& calibrations);

// The warning of the Analysis tab for every channel that is overdue or due within
// kCalibrationDueNoticeDays, one line each ("Calibration of channel 2 (certificate C-1) was due
// 2026-12-01"); empty when none is.
QStringList calibrationDueWarnings(const RecorderCalibration& calibrations, const QDate& today);

// "R1=T1,R2=T2" as two points; nullopt for any other text or two equal raw values.
std::optional<std::pair<CalibrationPoint, CalibrationPoint>>
parseCalibrationPoints(const QString& text);
// The same form back, numbers in their shortest exact text.
QString calibrationPointsText(const ChannelCalibration& calibration);
// A number in the shortest text that reads back as the same double.
QString calibrationNumberText(double value);

// What a calibration does, for lists: "offset +0.3" or "points 0=0.2, 50=50.4".
QString calibrationCorrectionText(const ChannelCalibration& calibration);

} // namespace korvalo
