#pragma once
// The wording of the sample reports: observed conditions, period forecasts, statements
// and extended forecasts, chosen per station and fitted to its temperature and season.

#include "ReportTime.h"
#include "StationRandom.h"

#include <optional>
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

// What the sky is doing, before it is put in words.
enum class Sky { Fair, Cloudy, Wet, Fog };

// One to four words, such as "Light snow", that fit the sky and the temperature: snow only
// at 34 and below, freezing rain and freezing fog only at 32 and below, thunder only from
// 70, sunshine only by day.
std::string ObservedConditions(StationRandom& random, Sky sky, int temperature, int windSpeed,
                               bool night);

// One line in capitals, ending with a period.
std::string DayForecast(StationRandom& random, int high);
std::string NightForecast(StationRandom& random, int low);

// What a statement is about.
enum class StatementTopic {
    WinterStorm,
    FreezingRain,
    WindChill,
    Heat,
    Thunderstorms,
    DenseFog,
    Wind
};

// What the weather of the moment leaves to say.
struct StatementWeather {
    unsigned month = 1; // 1 to 12
    int temperature = 0;
    int low = 0;  // tonight's
    int high = 0; // the day's
    bool dry = false;
    bool morning = false; // after midnight and before mid-morning, when fog lies thickest
};

// A topic that fits the season and the weather, or none: winter statements from November
// to March in frost, heat from May to September, thunder from April to September, fog in
// damp places in the small hours and the morning, wind in any season.
std::optional<StatementTopic> PickStatementTopic(StationRandom& random,
                                                 const StatementWeather& weather);

[[nodiscard]] bool IsWinterTopic(StatementTopic topic);

// The sky a statement's topic implies now, if any: a winter storm is snowing.
[[nodiscard]] std::optional<Sky> SkyOf(StatementTopic topic);

// Whether the topic implies a strong wind now.
[[nodiscard]] bool IsWindy(StatementTopic topic);

// The words the topic puts in the observation, if it decides them: snow in a winter storm.
[[nodiscard]] std::optional<std::string_view> ConditionsOf(StatementTopic topic);

// Lines in capitals, the first naming the time the statement runs until.
std::vector<std::string> StatementLines(StatementTopic topic, const StatementWeather& weather,
                                        const layout::ReportTime& until,
                                        std::string_view cityUpper);

// One line naming each of `days` with its outlook.
std::string ExtendedForecast(StationRandom& random, int high, std::span<const std::string> days);

} // namespace cirrovane::samplegen
