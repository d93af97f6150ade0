#include "SampleReport.h"

#include "AsciiName.h"
#include "AsciiText.h"
#include "ForecastPhrases.h"
#include "PeriodHeadings.h"
#include "SampleWeather.h"
#include "StationPlaces.h"
#include "StationRandom.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace cirrovane::samplegen {

namespace {

using namespace std::chrono;

enum class FirstPeriod { Today, ThisAfternoon, Tonight };

std::string TwoDigits(unsigned value) {
    return std::string(1, static_cast<char>('0' + value / 10 % 10)) +
           static_cast<char>('0' + value % 10);
}

int Rounded(double value) {
    return static_cast<int>(std::lround(value));
}

// The zone forecast is issued shortly after midnight, early in the morning, late in the
// morning and in the afternoon; a report carries the latest one out at its hour.
FirstPeriod FirstPeriodAt(int hour) {
    if (hour < 12)
        return FirstPeriod::Today;
    return hour < 16 ? FirstPeriod::ThisAfternoon : FirstPeriod::Tonight;
}

layout::ReportTime IssuedAt(int hour, const std::string& zone) {
    if (hour < 4)
        return {12, 0, false, zone};
    if (hour < 12)
        return {4, 0, false, zone};
    if (hour < 16)
        return {11, 30, false, zone};
    return {3, 30, true, zone};
}

std::vector<std::string> PeriodHeadings(FirstPeriod first, year_month_day date, int count) {
    std::vector<std::string> all;
    int day = 1;
    if (first == FirstPeriod::Tonight) {
        all.emplace_back(layout::kTonight);
    } else {
        all.emplace_back(first == FirstPeriod::Today ? layout::kToday : layout::kThisAfternoon);
        all.emplace_back(layout::kTonight);
    }
    while (static_cast<int>(all.size()) < count) {
        const std::string name = WeekdayAfter(date, day++);
        all.push_back(name);
        all.push_back(layout::NightHeading(name));
    }
    all.resize(static_cast<std::size_t>(count));
    return all;
}

// A day's departure from its normals: a sum of two draws, so middling days are the most
// common and the extremes rare.
int Departure(StationRandom& random, int swing) {
    return (random.Between(-swing, swing) + random.Between(-swing, swing)) / 2;
}

} // namespace

SampleReport MakeSampleReport(const LocationRecord& station, sys_seconds now) {
    const layout::StateInfo state = ZoneOf(station);
    const ZoneClock clock = ClockIn(state, now);
    const year_month_day date = clock.date;
    const Place place = PlaceOf(station);
    const std::string dayKey = station.key + "/" + IsoDateText(date);
    // The day's weather is drawn once a day; the hour's readings and wording once an hour.
    StationRandom day(dayKey);
    StationRandom hourly(dayKey + "/" + std::to_string(clock.hour));

    const int swing = DaySwing(place, date);
    const int departure = Departure(day, swing);
    const DayLight light = DayLightOn(place, date);
    const int standardHour = (clock.hour + (clock.daylight ? 23 : 24)) % 24;
    const HourOfDay hour{date, standardHour,
                         standardHour < light.sunrise || standardHour >= light.sunset};
    const int temperature = TemperatureAt(hourly, place, hour, departure);

    const DayNormals today = NormalsOn(place, date);
    const FirstPeriod first = FirstPeriodAt(clock.hour);
    int high = Rounded(today.high) + departure + day.Between(-2, 2);
    if (first != FirstPeriod::Tonight)
        high = std::max(high, temperature);
    int low = Rounded(today.low) + departure + day.Between(-3, 3);
    if (first == FirstPeriod::Tonight)
        low = std::min(low, temperature);

    SampleReport sample;
    sample.code = station.key;
    sample.observed = clock;
    sample.temperature = temperature;
    ReportFields& r = sample.fields;
    r.CityName = layout::AsciiName(station.city);
    if (r.CityName.empty())
        r.CityName = layout::AsciiName(station.key);
    r.StateAbbreviation = state.abbreviation;
    const std::string cityUpper = layout::UpperAscii(r.CityName);

    // A few stations a day carry a statement, and only one the moment has reason for.
    const StatementWeather weather{static_cast<unsigned>(date.month()),
                                   temperature,
                                   low,
                                   high,
                                   IsDry(place.kind),
                                   standardHour < 10};
    std::optional<StatementTopic> topic;
    if (day.Percent(6))
        topic = PickStatementTopic(day, weather);

    StatementSays says;
    if (topic)
        says = {SkyOf(*topic), IsWindy(*topic), ConditionsOf(*topic)};
    const Readings readings = ReadingsAt(hourly, place, hour, temperature, says);
    r.Temperature = std::to_string(readings.temperature);
    r.Humidity = std::to_string(readings.humidity) + "%";
    r.WindDirection = readings.windDirection;
    r.WindSpeed = std::to_string(readings.windSpeed);
    r.Pressure = std::to_string(readings.pressure / 100) + "." +
                 TwoDigits(static_cast<unsigned>(readings.pressure));
    r.Conditions = readings.conditions;
    r.TimeText = layout::HeaderTimeText(layout::TwelveHourTime(clock.hour, 0, clock.zone));
    const layout::ReportDate reportDate = ReportDateOf(date);
    r.DateText = layout::HeaderDateText(reportDate);
    r.IssueTime = layout::IssueTimeText(IssuedAt(clock.hour, clock.zone), reportDate);

    if (topic) {
        r.StatementKind = IsWinterTopic(*topic) ? StatementKind::Winter : StatementKind::Special;
        const int until = (clock.hour + day.Between(3, 9)) % 24;
        for (const std::string& line : StatementLines(
                 *topic, weather, layout::TwelveHourTime(until, 0, clock.zone), cityUpper))
            r.Statement += line + "\r\n";
        r.Statement += "\r\n";
    }

    const bool hasExtended = day.Percent(45);
    const int periodCount = day.Between(2, hasExtended ? 4 : 5);
    int ahead = first == FirstPeriod::Tonight ? 1 : 0; // days after today of the next day
    int drift = departure;
    for (const std::string& heading : PeriodHeadings(first, date, periodCount)) {
        if (heading.ends_with("NIGHT")) { // TONIGHT too
            r.Periods.push_back({heading, NightForecast(day, low)});
            continue;
        }
        if (ahead > 0) {
            // Later days drift back toward their normals.
            drift = drift / 2 + Departure(day, swing) / 2;
            const DayNormals normals = NormalsOn(place, sys_days{date} + days{ahead});
            high = Rounded(normals.high) + drift;
            low = Rounded(normals.low) + drift + day.Between(-3, 3);
        }
        r.Periods.push_back({heading, DayForecast(day, high)});
        ++ahead;
    }
    if (hasExtended) {
        // Days three to five, past every period the zone forecast can name.
        const std::array<std::string, 3> names{WeekdayAfter(date, 3), WeekdayAfter(date, 4),
                                               WeekdayAfter(date, 5)};
        const int normalHigh = Rounded(NormalsOn(place, sys_days{date} + days{4}).high);
        r.Extended = ExtendedForecast(day, normalHigh, names);
    }

    sample.text = LayOutReport(r);
    return sample;
}

} // namespace cirrovane::samplegen
