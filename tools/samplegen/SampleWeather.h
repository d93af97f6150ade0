#pragma once
// The readings a sample station reports for one hour: a temperature near the place's normal
// for the date and hour, and a sky, humidity, wind and pressure that go with it.

#include "ClimateModel.h"
#include "ForecastPhrases.h"
#include "StationRandom.h"

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace cirrovane::samplegen {

struct Readings {
    int temperature = 0; // degrees F
    int humidity = 0;    // percent
    std::string windDirection;
    int windSpeed = 0; // mph
    int pressure = 0;  // hundredths of an inch of mercury
    Sky sky = Sky::Fair;
    std::string conditions;
};

struct HourOfDay {
    std::chrono::year_month_day date;
    int standardHour = 0; // on standard time, which follows the sun
    bool night = false;
};

// The temperature at the hour: the normal, plus `departure` (how far the day runs from its
// normals), plus a degree or two of the hour's own.
int TemperatureAt(StationRandom& random, const Place& place, const HourOfDay& hour, int departure);

// What a statement in force decides of the readings: a winter storm is snowing, a wind
// advisory blows.
struct StatementSays {
    std::optional<Sky> sky;
    bool windy = false;
    std::optional<std::string_view> conditions;
};

// The rest of the readings around `temperature`.
Readings ReadingsAt(StationRandom& random, const Place& place, const HourOfDay& hour,
                    int temperature, const StatementSays& says);

} // namespace cirrovane::samplegen
