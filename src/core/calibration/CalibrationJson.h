#pragma once

// A calibration as JSON: for `calibration list --json` and for handing calibrations to the
// print helper.

#include "core/calibration/Calibration.h"

#include <QJsonArray>
#include <QJsonObject>

#include <optional>

namespace korvalo {

// {"type", "title", "channel", "offset" | "points": [[r1, t1], [r2, t2]], "certificate",
// "calibrated", "due"}.
QJsonObject calibrationJson(const ChannelCalibration& calibration);
// nullopt for an object that is not one.
std::optional<ChannelCalibration> calibrationFromJson(const QJsonObject& object);

QJsonArray calibrationsJson(const std::vector<ChannelCalibration>& calibrations);
std::optional<std::vector<ChannelCalibration>> calibrationsFromJson(const QJsonArray& array);

} // namespace korvalo
