#include "SampleReport.h"

#include "AsciiName.h"
#include "AsciiText.h"
#include "ForecastPhrases.h"
#include "SampleDate.h"
#include "StateInfo.h"
#include "StationRandom.h"

#include <array>

namespace cirrovane::samplegen {

namespace {

using namespace std::chrono;
using layout::AsciiName;
using layout::LookupState;
using layout::StateInfo;
using layout::UpperAscii;
using layout::ZoneAbbreviation;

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
        all.push_back("TONIGHT");
    } else {
        all.push_back(first == FirstPeriod::Today ? "TODAY" : "THIS AFTERNOON");
        all.push_back("TONIGHT");
    }
    while (static_cast<int>(all.size()) < count) {
        const std::string name = WeekdayName(date, day++);
        all.push_back(name);
        all.push_back(name + " NIGHT");
    }
    all.resize(static_cast<std::size_t>(count));
    return all;
}

std::string IssueTime(FirstPeriod first, year_month_day date, const std::string& zone) {
    static constexpr std::array<std::string_view, 3> kIssued{"400 AM", "1130 AM", "330 PM"};
    return std::string(kIssued[static_cast<std::size_t>(first)]) + " " + zone + " " +
           WeekdayAbbreviation(date) + " " + MonthAbbreviation(date) + " " +
           std::to_string(static_cast<unsigned>(date.day())) + " " +
           std::to_string(static_cast<int>(date.year()));
}

} // namespace

SampleReport MakeSampleReport(const LocationRecord& station, year_month_day date) {
    StationRandom random(station.key);
    const StateInfo state = LookupState(station.state);
    const std::string zone = ZoneAbbreviation(state, IsDaylightTime(date));

    SampleReport r;
    r.code = station.key;
    r.cityName = AsciiName(station.city);
    if (r.cityName.empty())
        r.cityName = AsciiName(station.key);
    r.stateAbbreviation = state.abbreviation;
    const std::string cityUpper = UpperAscii(r.cityName);

    const int band = random.Between(0, 9);
    r.temperature = band < 3   ? random.Between(-20, 32)
                    : band < 7 ? random.Between(33, 79)
                               : random.Between(80, 110);
    r.humidity = std::to_string(random.Between(20, 100)) + "%";
    r.windDirection = std::string(random.Pick(std::span<const std::string_view>(kDirections)));
    r.windSpeed = random.Between(0, 25);
    const int pressure = random.Between(2950, 3060);
    r.pressure = std::to_string(pressure / 100) + "." + TwoDigits(static_cast<unsigned>(pressure));
    r.conditions = ObservedConditions(random, BandOf(r.temperature));
    // One draw a statement: the order of operands within an expression is unspecified.
    const int hour = random.Between(1, 12);
    r.timeText = std::to_string(hour) + (random.Percent(50) ? " AM " : " PM ") + zone;
    r.dateText = TwoDigits(static_cast<unsigned>(date.day())) + " " + MonthAbbreviation(date) +
                 " " + TwoDigits(static_cast<unsigned>(static_cast<int>(date.year()) % 100));

    const auto first = static_cast<FirstPeriod>(random.Between(0, 2));
    r.issueTime = IssueTime(first, date, zone);
    if (random.Percent(35)) {
        r.statementKind = r.temperature <= 40 ? StatementKind::Winter : StatementKind::Special;
        for (const std::string& line :
             StatementLines(random, r.statementKind == StatementKind::Winter, BandOf(r.temperature),
                            zone, cityUpper))
            r.statement += line + "\r\n";
        r.statement += "\r\n";
    }
    const bool hasExtended = random.Percent(45);
    const int periodCount = random.Between(2, hasExtended ? 4 : 5);
    int high = r.temperature + random.Between(-3, 5);
    for (const std::string& heading : PeriodHeadings(first, date, periodCount)) {
        const bool night = heading.ends_with("NIGHT");
        if (night) {
            r.periods.push_back({heading, NightForecast(random, high - random.Between(8, 15))});
        } else {
            r.periods.push_back({heading, DayForecast(random, high)});
            high = r.temperature + random.Between(-6, 6);
        }
    }
    if (hasExtended) {
        // Days three to five, past every period the zone forecast can name.
        const std::array<std::string, 3> days{WeekdayName(date, 3), WeekdayName(date, 4),
                                              WeekdayName(date, 5)};
        r.extended = ExtendedForecast(random, r.temperature, days);
    }

    r.text = LayOutReport({r.cityName, r.stateAbbreviation, r.timeText, r.dateText,
                           std::to_string(r.temperature), r.humidity, r.windDirection,
                           std::to_string(r.windSpeed), r.pressure, r.conditions, r.issueTime,
                           r.periods, r.statementKind, r.statement, r.extended});
    return r;
}

} // namespace cirrovane::samplegen
