#pragma once
// The wording of the sample reports: observed conditions, period forecasts, statements
// and extended forecasts, chosen per station and fitted to its temperature.

#include "StationRandom.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace cirrovane::samplegen {

enum class Band { Cold, Mild, Hot };

// Cold up to 32, hot from 80: the same limits the app colours temperatures by.
[[nodiscard]] Band BandOf(int temperature);

// "28", "5 BELOW": how forecasts write a temperature.
[[nodiscard]] std::string TemperatureWords(int temperature);

// One to four words, such as "Light snow".
std::string ObservedConditions(StationRandom& random, Band band);

// One line in capitals, ending with a period.
std::string DayForecast(StationRandom& random, int high);
std::string NightForecast(StationRandom& random, int low);

// Lines in capitals. Winter statements are for cold weather, the others for any.
std::vector<std::string> StatementLines(StationRandom& random, bool winter, Band band,
                                        std::string_view zone, std::string_view cityUpper);

// One line naming each of `days` with its outlook.
std::string ExtendedForecast(StationRandom& random, int high, std::span<const std::string> days);

} // namespace cirrovane::samplegen
