#include "Conversions.h"

#include <array>
#include <cmath>
#include <string_view>

namespace cirrovane::gateway {

long long RoundHalfAway(double value) {
    return std::llround(value); // llround rounds halves away from zero
}

long long FahrenheitFromCelsius(double celsius) {
    return RoundHalfAway(celsius * 9.0 / 5.0 + 32.0);
}

long long MphFromKmh(double kmh) {
    return RoundHalfAway(kmh / 1.609344);
}

std::string CompassPoint(double degrees) {
    static constexpr std::array<std::string_view, 16> kPoints{"N",  "NNE", "NE", "ENE", "E",  "ESE",
                                                              "SE", "SSE", "S",  "SSW", "SW", "WSW",
                                                              "W",  "WNW", "NW", "NNW"};
    const double wrapped = std::fmod(std::fmod(degrees, 360.0) + 360.0, 360.0);
    const auto index = static_cast<std::size_t>(RoundHalfAway(wrapped / 22.5) % 16);
    return std::string(kPoints[index]);
}

std::string InchesOfMercury(double pascals) {
    const long long hundredths = RoundHalfAway(pascals / 3386.389 * 100.0);
    const long long whole = hundredths / 100;
    const long long part = std::llabs(hundredths % 100);
    return std::to_string(whole) + "." + (part < 10 ? "0" : "") + std::to_string(part);
}

} // namespace cirrovane::gateway
