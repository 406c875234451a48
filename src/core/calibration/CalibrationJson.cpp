/*
 * Writes calibrations as JSON objects and reads them back, a list being all or nothing.
 * calibrationJson stores either an offset or a pair of points, and calibrationFromJson decides by
 * a numeric "offset" which of the two it has. Reading relies on Qt's defaults for missing or
 * mistyped values, such as an empty container, empty text or 0, and tests those results rather
 * than the presence of a key.
 */
#include "core/calibration/CalibrationJson.h"

namespace korvalo {

namespace {

QJsonArray pointJson(const CalibrationPoint& point) {
    return {point.raw, point.reference};
}

std::optional<CalibrationPoint> pointFromJson(const QJsonValue& value) {
    const QJsonArray pair = value.toArray();
    // A value that is no array arrives as an empty one and fails the size test; without the type
    // tests, text would read as 0.
    if (pair.size() != 2 || !pair[0].isDouble() || !pair[1].isDouble())
        return std::nullopt;
    return CalibrationPoint{pair[0].toDouble(), pair[1].toDouble()};
}

} // namespace

QJsonObject calibrationJson(const ChannelCalibration& calibration) {
    QJsonObject object{{QStringLiteral("type"), calibration.recorderType},
                       {QStringLiteral("title"), calibration.title},
                       {QStringLiteral("channel"), calibration.channel},
                       {QStringLiteral("certificate"), calibration.certificate},
                       {QStringLiteral("calibrated"), calibration.calibrated.toString(Qt::ISODate)},
                       {QStringLiteral("due"), calibration.due.toString(Qt::ISODate)}};
    if (calibration.offset)
        object.insert(QStringLiteral("offset"), *calibration.offset);
    else
        object.insert(QStringLiteral("points"),
                      QJsonArray{pointJson(calibration.first), pointJson(calibration.second)});
    return object;
}

std::optional<ChannelCalibration> calibrationFromJson(const QJsonObject& object) {
    ChannelCalibration calibration;
    // Type, title, certificate and the calibrated date may be missing or unreadable without
    // refusal; they are then empty, or an invalid date.
    calibration.recorderType = object.value(QStringLiteral("type")).toString();
    calibration.title = object.value(QStringLiteral("title")).toString();
    calibration.channel = object.value(QStringLiteral("channel")).toInt();
    calibration.certificate = object.value(QStringLiteral("certificate")).toString();
    calibration.calibrated =
        QDate::fromString(object.value(QStringLiteral("calibrated")).toString(), Qt::ISODate);
    calibration.due =
        QDate::fromString(object.value(QStringLiteral("due")).toString(), Qt::ISODate);
    if (object.value(QStringLiteral("offset")).isDouble()) {
        calibration.offset = object.value(QStringLiteral("offset")).toDouble();
    } else {
        const QJsonArray points = object.value(QStringLiteral("points")).toArray();
        // The size is tested before indexing, so points is not read past its end.
        const auto first = points.size() == 2 ? pointFromJson(points[0]) : std::nullopt;
        const auto second = points.size() == 2 ? pointFromJson(points[1]) : std::nullopt;
        // Equal raw values would make calibratedValue divide by zero.
        if (!first || !second || first->raw == second->raw)
            return std::nullopt;
        calibration.first = *first;
        calibration.second = *second;
    }
    // A missing or non-numeric channel reads as 0 and is refused here.
    if (calibration.channel < 1 || !calibration.due.isValid())
        return std::nullopt;
    return calibration;
}

QJsonArray calibrationsJson(const std::vector<ChannelCalibration>& calibrations) {
    QJsonArray array;
    for (const ChannelCalibration& calibration : calibrations)
        array.append(calibrationJson(calibration));
    return array;
}

std::optional<std::vector<ChannelCalibration>> calibrationsFromJson(const QJsonArray& array) {
    std::vector<ChannelCalibration> calibrations;
    for (const auto& value : array) {
        std::optional<ChannelCalibration> calibration = calibrationFromJson(value.toObject());
        // One bad entry rejects the whole list, a non-object included, since it turns into an
        // empty object without points; an empty array gives an empty list, not nullopt.
        if (!calibration)
            return std::nullopt;
        calibrations.push_back(*calibration);
    }
    return calibrations;
}

} // namespace korvalo
