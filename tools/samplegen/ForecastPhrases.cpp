#include "ForecastPhrases.h"

#include <array>
#include <cstdlib>

namespace cirrovane::samplegen {

namespace {

using Words = std::string_view;
using Choices = std::span<const Words>;

constexpr std::array<Words, 3> kFairDay{"Sunny", "Mostly sunny", "Partly cloudy"};
constexpr std::array<Words, 3> kFairNight{"Clear", "Mostly clear", "Partly cloudy"};
constexpr std::array<Words, 2> kHotDay{"Haze", "Hot and humid"};
constexpr std::array<Words, 2> kCloudy{"Mostly cloudy", "Overcast"};
constexpr std::array<Words, 3> kSnow{"Light snow", "Snow", "Snow and fog"};
constexpr std::array<Words, 4> kFreezing{"Light snow", "Snow", "Light freezing rain",
                                         "Snow and fog"};
constexpr std::array<Words, 3> kNearFreezing{"Light snow", "Light rain", "Drizzle"};
constexpr std::array<Words, 4> kCool{"Light rain", "Rain", "Drizzle", "Light rain and fog"};
constexpr std::array<Words, 3> kMildWet{"Light rain", "Rain", "Drizzle"};
constexpr std::array<Words, 3> kWarm{"Light rain", "Rain", "Thunderstorms"};
constexpr std::array<Words, 3> kHotWet{"Thunderstorms", "Thunderstorms in the vicinity",
                                       "Light rain"};

// "#" stands for the temperature.
constexpr std::array<Words, 4> kColdDays{
    "SNOW LIKELY. HIGH #. NORTH WIND 10 TO 20 MPH.", "MOSTLY CLOUDY WITH FLURRIES. HIGH #.",
    "SUNNY AND COLD. HIGH #.", "PARTLY CLOUDY AND BREEZY. HIGH #."};
constexpr std::array<Words, 4> kMildDays{
    "MOSTLY SUNNY. HIGH #.", "PARTLY CLOUDY WITH A 30 PERCENT CHANCE OF SHOWERS. HIGH #.",
    "CLOUDY WITH RAIN LIKELY. HIGH #. SOUTH WIND 10 TO 15 MPH.", "SUNNY. HIGH #. LIGHT WIND."};
constexpr std::array<Words, 3> kHotDays{
    "SUNNY AND HOT. HIGH #.", "PARTLY CLOUDY WITH A CHANCE OF AFTERNOON THUNDERSTORMS. HIGH #.",
    "MOSTLY SUNNY AND HUMID. HIGH #. SOUTHWEST WIND 5 TO 10 MPH."};
constexpr std::array<Words, 3> kColdNights{"CLEAR AND COLD. LOW #.",
                                           "SNOW ENDING AFTER MIDNIGHT. LOW #.", "CLOUDY. LOW #."};
constexpr std::array<Words, 3> kMildNights{"PARTLY CLOUDY. LOW #.", "SHOWERS LIKELY. LOW #.",
                                           "CLEAR. LOW #. LIGHT WIND."};
constexpr std::array<Words, 3> kWarmNights{
    "WARM AND MUGGY. LOW #.", "A CHANCE OF EVENING THUNDERSTORMS. LOW #.", "MOSTLY CLEAR. LOW #."};

constexpr std::array<Words, 3> kColdOutlooks{"CHANCE OF SNOW", "PARTLY CLOUDY", "DRY AND COLD"};
constexpr std::array<Words, 3> kMildOutlooks{"DRY", "CHANCE OF SHOWERS", "PARTLY CLOUDY"};
constexpr std::array<Words, 3> kHotOutlooks{"HOT AND DRY", "CHANCE OF THUNDERSTORMS",
                                            "MOSTLY SUNNY"};

std::string Fill(Words pattern, int temperature) {
    std::string out;
    for (char c : pattern) {
        if (c == '#')
            out += TemperatureWords(temperature);
        else
            out += c;
    }
    return out;
}

template <std::size_t C, std::size_t M, std::size_t H>
Words PickByBand(StationRandom& random, Band band, const std::array<Words, C>& cold,
                 const std::array<Words, M>& mild, const std::array<Words, H>& hot) {
    switch (band) {
    case Band::Cold:
        return random.Pick(Choices(cold));
    case Band::Hot:
        return random.Pick(Choices(hot));
    case Band::Mild:
        break;
    }
    return random.Pick(Choices(mild));
}

Words WetWords(StationRandom& random, int temperature) {
    if (temperature <= 28)
        return random.Pick(Choices(kSnow));
    if (temperature <= 32)
        return random.Pick(Choices(kFreezing));
    if (temperature <= 34)
        return random.Pick(Choices(kNearFreezing));
    if (temperature < 60)
        return random.Pick(Choices(kCool));
    if (temperature < 70)
        return random.Pick(Choices(kMildWet));
    if (temperature < 80)
        return random.Pick(Choices(kWarm));
    return random.Pick(Choices(kHotWet));
}

} // namespace

Band BandOf(int temperature) {
    if (temperature <= 32)
        return Band::Cold;
    if (temperature >= 80)
        return Band::Hot;
    return Band::Mild;
}

std::string TemperatureWords(int temperature) {
    if (temperature < 0)
        return std::to_string(-temperature) + " BELOW";
    return std::to_string(temperature);
}

std::string ObservedConditions(StationRandom& random, Sky sky, int temperature, int windSpeed,
                               bool night) {
    switch (sky) {
    case Sky::Fair:
        if (!night && temperature >= 88 && random.Percent(30))
            return std::string(random.Pick(Choices(kHotDay)));
        return std::string(random.Pick(Choices(night ? kFairNight : kFairDay)));
    case Sky::Cloudy:
        return std::string(random.Pick(Choices(kCloudy)));
    case Sky::Fog:
        return temperature <= 32 ? "Freezing fog" : "Fog";
    case Sky::Wet:
        break;
    }
    if (temperature <= 28 && windSpeed >= 20)
        return "Blowing snow";
    return std::string(WetWords(random, temperature));
}

std::string DayForecast(StationRandom& random, int high) {
    return Fill(PickByBand(random, BandOf(high), kColdDays, kMildDays, kHotDays), high);
}

std::string NightForecast(StationRandom& random, int low) {
    const Band band = low <= 32 ? Band::Cold : low >= 70 ? Band::Hot : Band::Mild;
    return Fill(PickByBand(random, band, kColdNights, kMildNights, kWarmNights), low);
}

std::optional<StatementTopic> PickStatementTopic(StationRandom& random,
                                                 const StatementWeather& weather) {
    const unsigned m = weather.month;
    const bool winter = m >= 11 || m <= 3;
    std::vector<StatementTopic> fitting;
    if (winter && weather.temperature <= 32)
        fitting.push_back(StatementTopic::WinterStorm);
    if (winter && weather.temperature >= 26 && weather.temperature <= 32)
        fitting.push_back(StatementTopic::FreezingRain);
    if (winter && weather.low <= 5)
        fitting.push_back(StatementTopic::WindChill);
    if (m >= 5 && m <= 9 && weather.high >= (weather.dry ? 105 : 95))
        fitting.push_back(StatementTopic::Heat);
    if (m >= 4 && m <= 9 && weather.temperature >= 65 && weather.temperature < 100)
        fitting.push_back(StatementTopic::Thunderstorms);
    if (!weather.dry && weather.morning && weather.temperature > 20)
        fitting.push_back(StatementTopic::DenseFog);
    // Wind blows in any season, but the season's own topics come first.
    if (fitting.empty())
        return random.Percent(50) ? std::optional(StatementTopic::Wind) : std::nullopt;
    return random.Pick(std::span<const StatementTopic>(fitting));
}

bool IsWinterTopic(StatementTopic topic) {
    return topic == StatementTopic::WinterStorm || topic == StatementTopic::FreezingRain ||
           topic == StatementTopic::WindChill;
}

std::optional<Sky> SkyOf(StatementTopic topic) {
    switch (topic) {
    case StatementTopic::WinterStorm:
    case StatementTopic::FreezingRain:
        return Sky::Wet;
    case StatementTopic::DenseFog:
        return Sky::Fog;
    case StatementTopic::WindChill:
    case StatementTopic::Heat:
    case StatementTopic::Thunderstorms:
    case StatementTopic::Wind:
        break;
    }
    return std::nullopt;
}

std::optional<std::string_view> ConditionsOf(StatementTopic topic) {
    if (topic == StatementTopic::WinterStorm)
        return "Snow";
    if (topic == StatementTopic::FreezingRain)
        return "Light freezing rain";
    return std::nullopt;
}

bool IsWindy(StatementTopic topic) {
    return topic == StatementTopic::Wind || topic == StatementTopic::WinterStorm;
}

std::vector<std::string> StatementLines(StatementTopic topic, const StatementWeather& weather,
                                        const layout::ReportTime& until,
                                        std::string_view cityUpper) {
    const std::string at = std::to_string(until.hour) + (until.pm ? " PM " : " AM ") + until.zone;
    const std::string area = "FOR " + std::string(cityUpper) + " AND SURROUNDING AREAS.";
    switch (topic) {
    case StatementTopic::WinterStorm:
        return {"...WINTER STORM WARNING IN EFFECT UNTIL " + at + "...", area,
                "HEAVY SNOW WILL CONTINUE. TOTAL ACCUMULATIONS",
                "OF 6 TO 10 INCHES ARE EXPECTED. TRAVEL IS NOT ADVISED."};
    case StatementTopic::FreezingRain:
        return {"...WINTER WEATHER ADVISORY FOR FREEZING RAIN UNTIL " + at + "...", area,
                "A GLAZE OF ICE WILL MAKE ROADS AND SIDEWALKS SLIPPERY."};
    case StatementTopic::WindChill:
        return {"...WIND CHILL ADVISORY IN EFFECT UNTIL " + at + "...", area,
                "WIND CHILL VALUES AS LOW AS " + TemperatureWords(weather.low - 20) +
                    " ARE EXPECTED.",
                "FROSTBITE CAN OCCUR ON EXPOSED SKIN IN 15 MINUTES."};
    case StatementTopic::Heat:
        return {"...HEAT ADVISORY IN EFFECT UNTIL " + at + "...", area,
                "HEAT INDEX VALUES UP TO " + std::to_string(weather.high + 6) +
                    " ARE EXPECTED. DRINK PLENTY OF FLUIDS",
                "AND STAY OUT OF THE SUN DURING THE AFTERNOON."};
    case StatementTopic::DenseFog:
        return {"...DENSE FOG ADVISORY IN EFFECT UNTIL " + at + "...", area,
                "VISIBILITY OF ONE QUARTER MILE OR LESS IN MANY PLACES."};
    case StatementTopic::Wind:
        return {"...WIND ADVISORY IN EFFECT UNTIL " + at + "...", area,
                "WINDS OF 25 TO 35 MPH WITH GUSTS UP TO 50 MPH ARE EXPECTED.",
                "SECURE LOOSE OBJECTS AND USE CAUTION WHILE DRIVING."};
    case StatementTopic::Thunderstorms:
        break;
    }
    return {"...SEVERE THUNDERSTORM WATCH IN EFFECT UNTIL " + at + "...", area,
            "SOME STORMS MAY PRODUCE DAMAGING WINDS AND LARGE HAIL."};
}

std::string ExtendedForecast(StationRandom& random, int high, std::span<const std::string> days) {
    std::string out;
    for (const std::string& day : days) {
        const int dayHigh = high + random.Between(-6, 6);
        if (!out.empty())
            out += ' ';
        out += day + "..." +
               std::string(PickByBand(random, BandOf(dayHigh), kColdOutlooks, kMildOutlooks,
                                      kHotOutlooks)) +
               ". HIGHS AROUND " + TemperatureWords(dayHigh) + ".";
    }
    return out;
}

} // namespace cirrovane::samplegen
