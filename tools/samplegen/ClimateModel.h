#pragma once
// A small climate model: the normal temperature of a place for a day of the year and an
// hour of the day, from its latitude, elevation and the kind of climate it lies in. Close
// enough to the published normals that a sample reading looks like the place and season
// (within several degrees), not a forecast.

#include <chrono>

namespace cirrovane::samplegen {

enum class ClimateKind {
    Interior,       // the humid East and Middle West away from the sea
    Coast,          // Atlantic and Gulf shores: milder winters, damp air
    West,           // the dry interior West: sunny winters, hot summers, wide daily swings
    Valley,         // California's and Oregon's inland valleys: mild winters, dry summers
    Pacific,        // the Pacific shore: cool summers, mild winters
    AlaskaCoast,    // Alaska's shores
    AlaskaInterior, // Alaska's interior: the coldest winters
    Tropical,       // Hawaii
};

struct Place {
    double latitude = 39.0;
    int elevationFeet = 800;
    ClimateKind kind = ClimateKind::Interior;
};

struct DayNormals {
    double low = 0;
    double high = 0;
};

// The normal low and high on `date`, in degrees Fahrenheit.
[[nodiscard]] DayNormals NormalsOn(const Place& place, std::chrono::year_month_day date);

// The normal temperature at `standardHour` (0 to 23 on standard time, which follows the sun)
// on `date`: lowest about sunrise, highest about 3 PM.
[[nodiscard]] double NormalAt(const Place& place, std::chrono::year_month_day date,
                              int standardHour);

// How far one day's weather strays from the normals, either way, in degrees: most in a
// continental winter, least in the tropics.
[[nodiscard]] int DaySwing(const Place& place, std::chrono::year_month_day date);

// Whether the air is mostly dry: little fog or drizzle, low humidity.
[[nodiscard]] bool IsDry(ClimateKind kind);

// Sunrise and sunset, in hours on standard time, near enough to tell day from night.
struct DayLight {
    double sunrise = 6;
    double sunset = 18;
};
[[nodiscard]] DayLight DayLightOn(const Place& place, std::chrono::year_month_day date);

} // namespace cirrovane::samplegen
