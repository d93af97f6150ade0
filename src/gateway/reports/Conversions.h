#pragma once
// Unit conversions from the weather API's metric readings to the report's units. Every
// rounding is to the nearest whole number, halves away from zero.

#include <string>

namespace cirrovane::gateway {

[[nodiscard]] long long RoundHalfAway(double value);

[[nodiscard]] long long FahrenheitFromCelsius(double celsius);
[[nodiscard]] long long MphFromKmh(double kmh);

// "N", "NNE", ... "NNW": the nearest of the 16 compass points to a direction in degrees.
[[nodiscard]] std::string CompassPoint(double degrees);

// Inches of mercury with two decimals: "30.02".
[[nodiscard]] std::string InchesOfMercury(double pascals);

} // namespace cirrovane::gateway
