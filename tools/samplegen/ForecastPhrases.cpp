#include "ForecastPhrases.h"

#include <array>
#include <cstdlib>

namespace cirrovane::samplegen {

namespace {

using Words = std::string_view;

constexpr std::array<Words, 9> kColdConditions{
    "Light snow", "Snow",          "Blowing snow",        "Freezing fog", "Clear",
    "Overcast",   "Partly cloudy", "Light freezing rain", "Snow and fog"};
constexpr std::array<Words, 10> kMildConditions{
    "Sunny", "Partly cloudy", "Mostly cloudy", "Light rain",    "Rain",
    "Fog",   "Drizzle",       "Overcast",      "Thunderstorms", "Light rain and fog"};
constexpr std::array<Words, 7> kHotConditions{"Sunny",
                                              "Mostly sunny",
                                              "Partly cloudy",
                                              "Haze",
                                              "Hot and humid",
                                              "Thunderstorms",
                                              "Thunderstorms in the vicinity"};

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
constexpr std::array<Words, 3> kColdNights{"CLEAR AND BITTER COLD. LOW #.",
                                           "SNOW ENDING AFTER MIDNIGHT. LOW #.", "CLOUDY. LOW #."};
constexpr std::array<Words, 3> kMildNights{"PARTLY CLOUDY. LOW #.", "SHOWERS LIKELY. LOW #.",
                                           "CLEAR. LOW #. LIGHT WIND."};
constexpr std::array<Words, 3> kHotNights{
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
        return random.Pick(std::span<const Words>(cold));
    case Band::Hot:
        return random.Pick(std::span<const Words>(hot));
    case Band::Mild:
        break;
    }
    return random.Pick(std::span<const Words>(mild));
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

std::string ObservedConditions(StationRandom& random, Band band) {
    return std::string(PickByBand(random, band, kColdConditions, kMildConditions, kHotConditions));
}

std::string DayForecast(StationRandom& random, int high) {
    return Fill(PickByBand(random, BandOf(high), kColdDays, kMildDays, kHotDays), high);
}

std::string NightForecast(StationRandom& random, int low) {
    return Fill(PickByBand(random, BandOf(low + 10), kColdNights, kMildNights, kHotNights), low);
}

std::vector<std::string> StatementLines(StationRandom& random, bool winter, Band band,
                                        std::string_view zone, std::string_view cityUpper) {
    const std::string z(zone);
    const std::string area = "FOR " + std::string(cityUpper) + " AND SURROUNDING AREAS.";
    if (winter) {
        switch (random.Between(0, 2)) {
        case 0:
            return {"...WINTER STORM WARNING IN EFFECT UNTIL 6 PM " + z + " THIS EVENING...", area,
                    "HEAVY SNOW WILL CONTINUE THROUGH THE AFTERNOON. TOTAL ACCUMULATIONS",
                    "OF 6 TO 10 INCHES ARE EXPECTED. TRAVEL IS NOT ADVISED."};
        case 1:
            return {"...WINTER WEATHER ADVISORY FOR FREEZING RAIN UNTIL NOON " + z + "...", area,
                    "A GLAZE OF ICE WILL MAKE ROADS AND SIDEWALKS SLIPPERY."};
        default:
            return {"...WIND CHILL ADVISORY IN EFFECT UNTIL 9 AM " + z + "...", area,
                    "WIND CHILL VALUES OF 20 TO 30 BELOW ZERO ARE EXPECTED.",
                    "FROSTBITE CAN OCCUR ON EXPOSED SKIN IN 15 MINUTES."};
        }
    }
    if (band == Band::Hot && random.Percent(50)) {
        return {"...HEAT ADVISORY IN EFFECT FROM NOON TO 8 PM " + z + "...", area,
                "HEAT INDEX VALUES UP TO 108 ARE EXPECTED. DRINK PLENTY OF FLUIDS",
                "AND STAY OUT OF THE SUN DURING THE AFTERNOON."};
    }
    if (random.Percent(50)) {
        return {"...DENSE FOG ADVISORY IN EFFECT UNTIL 10 AM " + z + "...", area,
                "VISIBILITY OF ONE QUARTER MILE OR LESS IN MANY PLACES."};
    }
    return {"...SEVERE THUNDERSTORM WATCH IN EFFECT UNTIL 9 PM " + z + "...", area,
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
