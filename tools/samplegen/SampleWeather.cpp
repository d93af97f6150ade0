/*
 * Derives one hour's readings for a sample station from a single StationRandom. TemperatureAt adds
 * the place's rounded normal, the day's departure and a draw from -2 to 2. ReadingsAt then draws
 * the sky, dew-point depression, wind direction, wind speed, pressure and conditions in that
 * order, and a statement in force can replace the sky, the wind or the conditions. Each reading is
 * drawn after the ones it depends on, and the same seed gives the same readings only while the
 * draws keep this order.
 */
#include "SampleWeather.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace cirrovane::samplegen {

namespace {

constexpr std::array<std::string_view, 8> kDirections{"N", "NE", "E", "SE", "S", "SW", "W", "NW"};

Sky PickSky(StationRandom& random, bool dry, bool night, int standardHour) {
    const int roll = random.Between(0, 99);
    // In percent: dry places are mostly fair, damp ones see more cloud, rain and fog.
    const int fair = dry ? 65 : 45;
    // The cutoffs add up. Dry gives 65, 90 and 99, so only a roll of 99 falls through to fog; damp
    // gives 45, 75 and 92, which leaves rolls 92 to 99.
    const int cloudy = fair + (dry ? 25 : 30);
    const int wet = cloudy + (dry ? 9 : 17);
    if (roll < fair)
        return Sky::Fair;
    if (roll < cloudy)
        return Sky::Cloudy;
    if (roll < wet)
        return Sky::Wet;
    // Fog forms in the night and lifts by mid-morning.
    return night || standardHour < 10 ? Sky::Fog : Sky::Cloudy;
}

// How far the dew point lies below the temperature, in degrees F.
int DewPointDepression(StationRandom& random, Sky sky, bool dry, bool night) {
    switch (sky) {
    case Sky::Wet:
    case Sky::Fog:
        return random.Between(0, 3);
    case Sky::Cloudy:
        return random.Between(4, dry ? 20 : 12);
    case Sky::Fair:
        break;
    }
    if (dry)
        return random.Between(night ? 15 : 25, night ? 35 : 50);
    return random.Between(night ? 3 : 10, night ? 12 : 25);
}

// Relative humidity from temperature and dew point (the Magnus formula, in Celsius).
int RelativeHumidity(double temperatureF, double dewPointF) {
    const auto celsius = [](double f) { return (f - 32) * 5 / 9; };
    const auto vapour = [](double c) { return std::exp(17.625 * c / (243.04 + c)); };
    // This is the ratio of vapour pressures at the dew point and at the temperature. For 68 F with
    // a 50 F dew point, that is 20 C and 10 C, about 2.01 over 3.82, so 53 percent.
    const double rh = 100 * vapour(celsius(dewPointF)) / vapour(celsius(temperatureF));
    return std::clamp(static_cast<int>(std::lround(rh)), 3, 100);
}

int WindSpeed(StationRandom& random, Sky sky) {
    switch (sky) {
    case Sky::Fog:
        return random.Between(0, 5);
    case Sky::Wet:
        return random.Between(5, 25);
    case Sky::Cloudy:
        return random.Between(3, 15);
    case Sky::Fair:
        break;
    }
    return random.Between(0, 12);
}

int Pressure(StationRandom& random, Sky sky) {
    switch (sky) {
    case Sky::Wet:
        return random.Between(2950, 2995);
    case Sky::Cloudy:
        return random.Between(2985, 3020);
    case Sky::Fog:
    case Sky::Fair:
        break;
    }
    return random.Between(3000, 3040);
}

} // namespace

int TemperatureAt(StationRandom& random, const Place& place, const HourOfDay& hour, int departure) {
    const double normal = NormalAt(place, hour.date, hour.standardHour);
    return static_cast<int>(std::lround(normal)) + departure + random.Between(-2, 2);
}

Readings ReadingsAt(StationRandom& random, const Place& place, const HourOfDay& hour,
                    int temperature, const StatementSays& says) {
    const bool dry = IsDry(place.kind);
    Readings r;
    r.temperature = temperature;
    // value_or evaluates PickSky even when the statement fixes the sky, so the roll is always used
    // and the later draws fall the same way either way.
    r.sky = says.sky.value_or(PickSky(random, dry, hour.night, hour.standardHour));
    r.humidity = RelativeHumidity(
        r.temperature, r.temperature - DewPointDepression(random, r.sky, dry, hour.night));
    r.windDirection = std::string(random.Pick(std::span<const std::string_view>(kDirections)));
    r.windSpeed = says.windy ? random.Between(25, 35) : WindSpeed(random, r.sky);
    r.pressure = Pressure(random, r.sky);
    r.conditions = says.conditions
                       ? std::string(*says.conditions)
                       : ObservedConditions(random, r.sky, r.temperature, r.windSpeed, hour.night);
    return r;
}

} // namespace cirrovane::samplegen
