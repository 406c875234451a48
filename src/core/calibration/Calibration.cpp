/*
 * Turns raw readings into true values, judges due dates, and converts calibrations to and from
 * text. Correction of a sample runs through calibratedValue, which uses the offset when there is
 * one and the line through two points otherwise. The functions keep no state and get today's date
 * from the caller, so the same arguments give the same result.
 */
#include "core/calibration/Calibration.h"

#include <QLocale>
#include <QStringList>

#include <utility>

namespace korvalo {

double calibratedValue(const ChannelCalibration& calibration, double raw) {
    if (calibration.offset)
        return raw + *calibration.offset;
    // Reached without an offset; both points must then be set with different raw values, or the
    // division below is by zero.
    const CalibrationPoint& a = calibration.first;
    const CalibrationPoint& b = calibration.second;
    // With points 0=0.2 and 50=50.4, raw 25 gives 0.2 + 25 * 50.2 / 50 = 25.3. Readings outside
    // the two points follow the same line: raw 60 gives 60.44.
    return a.reference + (raw - a.raw) * (b.reference - a.reference) / (b.raw - a.raw);
}

float calibratedSample(const ChannelCalibration& calibration, float raw) {
    return static_cast<float>(calibratedValue(calibration, static_cast<double>(raw)));
}

CalibrationDue calibrationDue(const QDate& due, const QDate& today) {
    // Must come first: a past date has a negative daysTo, which would pass the notice test below.
    // A date due today is DueSoon, as is one 30 days ahead; 31 days ahead is Valid.
    if (due < today)
        return CalibrationDue::Overdue;
    if (today.daysTo(due) <= kCalibrationDueNoticeDays)
        return CalibrationDue::DueSoon;
    return CalibrationDue::Valid;
}

const ChannelCalibration* calibrationOfChannel(const RecorderCalibration& calibrations,
                                               int channel) {
    for (const ChannelCalibration& calibration : calibrations) {
        // The pointer leads into the caller's vector and is good until that vector is changed or
        // destroyed.
        if (calibration.channel == channel)
            return &calibration;
    }
    return nullptr;
}

QString calibrationNote(const RecorderCalibration& calibrations) {
    QStringList parts;
    for (const ChannelCalibration& calibration : calibrations) {
        const QString part =
            QStringLiteral("certificate %1, due %2")
                .arg(calibration.certificate, calibration.due.toString(Qt::ISODate));
        // Channels sharing certificate and due date are named once, at the place of the first.
        if (!parts.contains(part))
            parts << part;
    }
    if (parts.isEmpty())
        return {};
    return QStringLiteral("calibrated with ") + parts.join(QStringLiteral("; "));
}

QStringList calibrationDueWarnings(const RecorderCalibration& calibrations, const QDate& today) {
    QStringList lines;
    for (const ChannelCalibration& calibration : calibrations) {
        const QString due = calibration.due.toString(Qt::ISODate);
        // The certificate goes in last, so a percent sign in its text is not taken for a place
        // marker.
        const QString what = QStringLiteral("Calibration of channel %1 (certificate %2)")
                                 .arg(calibration.channel)
                                 .arg(calibration.certificate);
        switch (calibrationDue(calibration.due, today)) {
        case CalibrationDue::Overdue:
            lines << QStringLiteral("%1 was due %2").arg(what, due);
            break;
        case CalibrationDue::DueSoon:
            lines << QStringLiteral("%1 is due %2").arg(what, due);
            break;
        case CalibrationDue::Valid:
            break;
        }
    }
    return lines;
}

namespace {

std::optional<CalibrationPoint> parsePoint(const QString& text) {
    const QStringList sides = text.split(QLatin1Char('='));
    if (sides.size() != 2)
        return std::nullopt;
    bool rawOk = false;
    bool trueOk = false;
    const CalibrationPoint point{sides[0].trimmed().toDouble(&rawOk),
                                 sides[1].trimmed().toDouble(&trueOk)};
    if (!rawOk || !trueOk || !qIsFinite(point.raw) || !qIsFinite(point.reference))
        return std::nullopt;
    return point;
}

} // namespace

std::optional<std::pair<CalibrationPoint, CalibrationPoint>>
parseCalibrationPoints(const QString& text) {
    // The comma parts the points, so decimals need a point: "0,5=1" splits into "0" and "5=1" and
    // is refused.
    const QStringList points = text.split(QLatin1Char(','));
    if (points.size() != 2)
        return std::nullopt;
    const std::optional<CalibrationPoint> a = parsePoint(points[0]);
    const std::optional<CalibrationPoint> b = parsePoint(points[1]);
    if (!a || !b || a->raw == b->raw)
        return std::nullopt;
    return std::make_pair(*a, *b);
}

QString calibrationNumberText(double value) {
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

QString calibrationPointsText(const ChannelCalibration& calibration) {
    return QStringLiteral("%1=%2,%3=%4")
        .arg(calibrationNumberText(calibration.first.raw),
             calibrationNumberText(calibration.first.reference),
             calibrationNumberText(calibration.second.raw),
             calibrationNumberText(calibration.second.reference));
}

QString calibrationCorrectionText(const ChannelCalibration& calibration) {
    if (calibration.offset) {
        // A negative number brings its own minus sign.
        const QString sign = *calibration.offset < 0 ? QString() : QStringLiteral("+");
        return QStringLiteral("offset ") + sign + calibrationNumberText(*calibration.offset);
    }
    return QStringLiteral("points %1=%2, %3=%4")
        .arg(calibrationNumberText(calibration.first.raw),
             calibrationNumberText(calibration.first.reference),
             calibrationNumberText(calibration.second.raw),
             calibrationNumberText(calibration.second.reference));
}

} // namespace korvalo
