#include "SampleReport.h"

#include "AsciiName.h"
#include "AsciiText.h"
#include "ForecastPhrases.h"
#include "PeriodHeadings.h"
#include "ReportTime.h"
#include "SampleDate.h"
#include "StateInfo.h"
#include "StationRandom.h"

#include <array>

namespace cirrovane::samplegen {

namespace {

using namespace std::chrono;

constexpr std::array<std::string_view, 8> kDirections{"N", "NE", "E", "SE", "S", "SW", "W", "NW"};

enum class FirstPeriod { Today, ThisAfternoon, Tonight };

std::string TwoDigits(unsigned value) {
    return std::string(1, static_cast<char>('0' + value / 10 % 10)) +
           static_cast<char>('0' + value % 10);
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

// The zone forecast is issued early in the morning, late in the morning or in the afternoon.
layout::ReportTime IssuedAt(FirstPeriod first, const std::string& zone) {
    switch (first) {
    case FirstPeriod::Today:
        return {4, 0, false, zone};
    case FirstPeriod::ThisAfternoon:
        return {11, 30, false, zone};
    case FirstPeriod::Tonight:
        break;
    }
    return {3, 30, true, zone};
}

} // namespace

SampleReport MakeSampleReport(const LocationRecord& station, year_month_day date) {
    StationRandom random(station.key);
    const layout::StateInfo state = layout::LookupState(station.state);
    const std::string zone = layout::ZoneAbbreviation(state, IsDaylightTime(date));
    const layout::ReportDate reportDate = ReportDateOf(date);

    SampleReport sample;
    sample.code = station.key;
    ReportFields& r = sample.fields;
    r.CityName = layout::AsciiName(station.city);
    if (r.CityName.empty())
        r.CityName = layout::AsciiName(station.key);
    r.StateAbbreviation = state.abbreviation;
    const std::string cityUpper = layout::UpperAscii(r.CityName);

    const int band = random.Between(0, 9);
    const int temperature = band < 3   ? random.Between(-20, 32)
                            : band < 7 ? random.Between(33, 79)
                                       : random.Between(80, 110);
    r.Temperature = std::to_string(temperature);
    r.Humidity = std::to_string(random.Between(20, 100)) + "%";
    r.WindDirection = std::string(random.Pick(std::span<const std::string_view>(kDirections)));
    r.WindSpeed = std::to_string(random.Between(0, 25));
    const int pressure = random.Between(2950, 3060);
    r.Pressure = std::to_string(pressure / 100) + "." + TwoDigits(static_cast<unsigned>(pressure));
    r.Conditions = ObservedConditions(random, BandOf(temperature));
    // One draw a statement: the order of operands within an expression is unspecified.
    const int hour = random.Between(1, 12);
    const bool pm = !random.Percent(50);
    r.TimeText = layout::HeaderTimeText({hour, 0, pm, zone});
    r.DateText = layout::HeaderDateText(reportDate);

    const auto first = static_cast<FirstPeriod>(random.Between(0, 2));
    r.IssueTime = layout::IssueTimeText(IssuedAt(first, zone), reportDate);
    if (random.Percent(35)) {
        r.StatementKind = temperature <= 40 ? StatementKind::Winter : StatementKind::Special;
        for (const std::string& line :
             StatementLines(random, r.StatementKind == StatementKind::Winter, BandOf(temperature),
                            zone, cityUpper))
            r.Statement += line + "\r\n";
        r.Statement += "\r\n";
    }
    const bool hasExtended = random.Percent(45);
    const int periodCount = random.Between(2, hasExtended ? 4 : 5);
    int high = temperature + random.Between(-3, 5);
    for (const std::string& heading : PeriodHeadings(first, date, periodCount)) {
        const bool night = heading.ends_with("NIGHT"); // TONIGHT too
        if (night) {
            r.Periods.push_back({heading, NightForecast(random, high - random.Between(8, 15))});
        } else {
            r.Periods.push_back({heading, DayForecast(random, high)});
            high = temperature + random.Between(-6, 6);
        }
    }
    if (hasExtended) {
        // Days three to five, past every period the zone forecast can name.
        const std::array<std::string, 3> days{WeekdayAfter(date, 3), WeekdayAfter(date, 4),
                                              WeekdayAfter(date, 5)};
        r.Extended = ExtendedForecast(random, temperature, days);
    }

    sample.text = LayOutReport(r);
    return sample;
}

} // namespace cirrovane::samplegen
