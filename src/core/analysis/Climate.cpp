/*
 * Computes the mean kinetic temperature, dew point and absolute humidity from Celsius readings.
 * The functions are independent and keep no state; only the mean kinetic temperature checks its
 * input, while the two humidity formulas rely on the caller for a humidity in range.
 */
#include "core/analysis/Climate.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace korvalo::analysis {

namespace {

constexpr double kKelvinOffset = 273.15;
constexpr double kMagnusB = 17.62;
constexpr double kMagnusC = 243.12;

} // namespace

std::optional<double> meanKineticTemperature(std::span<const float> celsius,
                                             std::span<const double> weights,
                                             double activationEnergyKj) {
    // The negated comparison also rejects a NaN energy. weights must hold at least one entry per
    // temperature.
    if (celsius.empty() || !(activationEnergyKj > 0.0))
        return std::nullopt;
    const double activation = activationEnergyKj * 1000.0 / kGasConstant; // ΔH/R in kelvin
    double weightSum = 0.0;
    for (size_t i = 0; i < celsius.size(); ++i)
        weightSum += weights[i];
    const bool equalWeights = !(weightSum > 0.0);
    // The exponents lie near -34 for room temperatures; the sum is taken relative to the largest
    // term so that no term underflows whatever the temperatures.
    std::vector<double> exponents(celsius.size());
    // Dividing out the largest term makes its exponential exactly 1, so the scaled sum cannot
    // collapse to zero and its logarithm stays finite. The factor is added back in logMean.
    double largest = -INFINITY;
    for (size_t i = 0; i < celsius.size(); ++i) {
        const double kelvin = static_cast<double>(celsius[i]) + kKelvinOffset;
        if (!(kelvin > 0.0))
            return std::nullopt;
        exponents[i] = -activation / kelvin;
        largest = std::max(largest, exponents[i]);
    }
    double scaledSum = 0.0;
    for (size_t i = 0; i < celsius.size(); ++i)
        scaledSum += (equalWeights ? 1.0 : weights[i]) * std::exp(exponents[i] - largest);
    const double totalWeight = equalWeights ? static_cast<double>(celsius.size()) : weightSum;
    const double logMean = largest + std::log(scaledSum / totalWeight);
    return activation / -logMean - kKelvinOffset;
}

// At 100 %RH the logarithm is 0 and the formula returns the air temperature itself. A humidity of
// 0 has no finite logarithm.
double dewPoint(double celsius, double relativeHumidity) {
    const double gamma =
        std::log(relativeHumidity / 100.0) + kMagnusB * celsius / (kMagnusC + celsius);
    return kMagnusC * gamma / (kMagnusB - gamma);
}

// For example, 20 °C at 50 %RH gives about 8.6 g/m³.
double absoluteHumidity(double celsius, double relativeHumidity) {
    const double vapourPressure =
        relativeHumidity / 100.0 * 6.112 * std::exp(kMagnusB * celsius / (kMagnusC + celsius));
    return 216.7 * vapourPressure / (kKelvinOffset + celsius);
}

} // namespace korvalo::analysis
