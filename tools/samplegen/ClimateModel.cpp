#include "ClimateModel.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace cirrovane::samplegen {

namespace {

using namespace std::chrono;

// The model, from a handful of published 1991-2020 normals (daily means, degrees F):
// - East of the Rockies at low elevation, the January mean falls about 2.6 degrees a degree
//   of latitude from Miami's 68 (25.8 N) (Atlanta 44, Chicago 25, Minneapolis 16); the July
//   mean falls only about 0.45 a degree from Miami's 84 (Chicago 75, Minneapolis 74).
// - Temperature falls with height, about 2.5 degrees a 1,000 ft in winter (inversions
//   soften it) and 3.5 in summer (Denver, Asheville, Flagstaff).
// - Atlantic and Gulf shores run a few degrees milder in winter (New York 33, Boston 30).
// - The dry interior West has milder winters and hotter summers than the East at the same
//   latitude and height (Phoenix 56 and 95, Las Vegas 48 and 92, Salt Lake City 30 and 80),
//   and daily ranges near 25 degrees against about 18 in the humid East.
// - California's inland valleys: mild winters, summers less hot than the desert (Sacramento
//   47 and 76, Fresno 47 and 83).
// - The Pacific shore barely changes: Los Angeles 58 and 70, Seattle 42 and 66.
// - Alaska: Juneau 28 and 58, Anchorage 17 and 59, Utqiagvik -13 and 41, Fairbanks -8 and 63.
// - Hawaii: Honolulu 73 and 81, with a daily range of about 12.
// The year's curve is a cosine, coldest about January 20 and warmest about July 21.
struct Kind {
    double january;      // January mean at the reference latitude and sea level
    double januarySlope; // degrees colder for each degree of latitude further north
    double july;         // the same two for July
    double julySlope;
    double referenceLatitude;
    double januaryRange; // normal high minus normal low, January and July
    double julyRange;
    double winterSwing; // how far a day strays from the normals, January and July
    double summerSwing;
};

constexpr double kEastJanuary = 68;
constexpr double kEastJuly = 84;

Kind KindOf(ClimateKind kind) {
    switch (kind) {
    case ClimateKind::Coast:
        return {kEastJanuary + 3, 2.6, kEastJuly, 0.45, 25.8, 14, 15, 9, 4};
    case ClimateKind::West:
        return {kEastJanuary + 8, 2.6, kEastJuly + 12, 0.45, 25.8, 25, 28, 9, 5};
    case ClimateKind::Valley:
        return {kEastJanuary + 12, 2.6, kEastJuly + 4, 0.45, 25.8, 18, 32, 6, 5};
    case ClimateKind::Pacific:
        return {58, 1.2, 70, 0.4, 33.9, 14, 16, 5, 4};
    case ClimateKind::AlaskaCoast:
        return {28, 2.5, 58, 1.3, 58.4, 10, 14, 12, 4};
    case ClimateKind::AlaskaInterior:
        return {-8, 2.5, 62, 1.3, 64.8, 12, 22, 14, 5};
    case ClimateKind::Tropical:
        return {73, 0, 80, 0, 21.3, 12, 13, 3, 2};
    case ClimateKind::Interior:
        break;
    }
    return {kEastJanuary, 2.6, kEastJuly, 0.45, 25.8, 18, 20, 11, 5};
}

// -1 about January 20, +1 about July 21.
double SeasonOf(year_month_day date) {
    const auto dayOfYear = (sys_days{date} - sys_days{date.year() / January / 1}).count();
    return -std::cos(2 * std::numbers::pi * (static_cast<double>(dayOfYear) - 19) / 365.25);
}

// Blends a January figure and a July figure by the season.
double Blend(double january, double july, double season) {
    return (january + july) / 2 + (july - january) / 2 * season;
}

double MeanOn(const Place& place, year_month_day date) {
    const Kind k = KindOf(place.kind);
    const double north = place.latitude - k.referenceLatitude;
    const double thousands = place.elevationFeet / 1000.0;
    const double january = k.january - k.januarySlope * north - 2.5 * thousands;
    const double july = k.july - k.julySlope * north - 3.5 * thousands;
    return Blend(january, july, SeasonOf(date));
}

double RangeOn(const Place& place, year_month_day date) {
    const Kind k = KindOf(place.kind);
    return Blend(k.januaryRange, k.julyRange, SeasonOf(date));
}

} // namespace

DayNormals NormalsOn(const Place& place, year_month_day date) {
    const double mean = MeanOn(place, date);
    const double half = RangeOn(place, date) / 2;
    return {mean - half, mean + half};
}

double NormalAt(const Place& place, year_month_day date, int standardHour) {
    const double sunrise = DayLightOn(place, date).sunrise;
    constexpr double kWarmest = 15;
    const double hour = standardHour;
    // Up from sunrise to mid-afternoon, then down through the night to the next sunrise.
    double phase = 0;
    if (hour >= sunrise && hour <= kWarmest) {
        phase = -std::cos(std::numbers::pi * (hour - sunrise) / (kWarmest - sunrise));
    } else {
        const double sinceWarmest = hour > kWarmest ? hour - kWarmest : hour + 24 - kWarmest;
        phase = std::cos(std::numbers::pi * sinceWarmest / (24 - kWarmest + sunrise));
    }
    return MeanOn(place, date) + RangeOn(place, date) / 2 * phase;
}

int DaySwing(const Place& place, year_month_day date) {
    const Kind k = KindOf(place.kind);
    return static_cast<int>(std::lround(Blend(k.winterSwing, k.summerSwing, SeasonOf(date))));
}

bool IsDry(ClimateKind kind) {
    return kind == ClimateKind::West || kind == ClimateKind::Valley;
}

DayLight DayLightOn(const Place& place, year_month_day date) {
    // Half the day's length strays from 6 hours by about an hour and a quarter at 40 N
    // through the year, more toward the pole; solar noon is taken as noon.
    const double stray = std::clamp(1.25 * std::tan(place.latitude * std::numbers::pi / 180) /
                                        std::tan(40 * std::numbers::pi / 180),
                                    0.0, 5.5) *
                         SeasonOf(date);
    return {6 - stray, 18 + stray};
}

} // namespace cirrovane::samplegen
