#pragma once

#include <optional>
#include <span>

namespace korvalo::analysis {

// Mean kinetic temperature defaults: ΔH in kJ/mol and the gas constant in J/(mol·K).
inline constexpr double kDefaultActivationEnergyKj = 83.144;
inline constexpr double kGasConstant = 8.314462618;

// Mean kinetic temperature in °C of temperatures in °C weighted by weights (sample durations):
// (ΔH/R) / (-ln(Σ w·exp(-ΔH/(R·T)) / Σ w)) - 273.15 with T in kelvin. Nothing when there are no
// samples, a temperature is at or below absolute zero, or ΔH is not positive. When every weight
// is 0 (a single sample), the samples weigh alike.
std::optional<double> meanKineticTemperature(std::span<const float> celsius,
                                             std::span<const double> weights,
                                             double activationEnergyKj);

// Dew point in °C over water (Magnus, b = 17.62, c = 243.12 °C) of a temperature in °C and a
// relative humidity in %RH (0 < RH <= 100).
double dewPoint(double celsius, double relativeHumidity);

// Absolute humidity in g/m³ of a temperature in °C and a relative humidity in %RH.
double absoluteHumidity(double celsius, double relativeHumidity);

} // namespace korvalo::analysis
