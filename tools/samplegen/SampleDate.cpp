#include "SampleDate.h"

#include "PeriodHeadings.h"

#include <charconv>

namespace cirrovane::samplegen {

namespace {

using namespace std::chrono;

std::optional<int> Digits(std::string_view text) {
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
    }
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

// Hours from UTC to the zone's standard time.
int StandardOffset(std::string_view zoneLetter) {
    if (zoneLetter == "E")
        return -5;
    if (zoneLetter == "M")
        return -7;
    if (zoneLetter == "P")
        return -8;
    if (zoneLetter == "AK")
        return -9;
    if (zoneLetter == "H")
        return -10;
    return -6;
}

std::string Pad(unsigned value, std::size_t width) {
    std::string digits = std::to_string(value);
    return std::string(width > digits.size() ? width - digits.size() : 0, '0') + digits;
}

} // namespace

std::optional<year_month_day> ParseIsoDate(std::string_view text) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-')
        return std::nullopt;
    auto y = Digits(text.substr(0, 4));
    auto m = Digits(text.substr(5, 2));
    auto d = Digits(text.substr(8, 2));
    if (!y || !m || !d)
        return std::nullopt;
    year_month_day date{year{*y}, month{static_cast<unsigned>(*m)}, day{static_cast<unsigned>(*d)}};
    if (!date.ok())
        return std::nullopt;
    return date;
}

std::optional<sys_seconds> ParseUtcTime(std::string_view text) {
    if (text.size() != 17 && text.size() != 20)
        return std::nullopt;
    const auto date = ParseIsoDate(text.substr(0, 10));
    if (!date || text[10] != 'T' || text[13] != ':' || text.back() != 'Z')
        return std::nullopt;
    const auto hour = Digits(text.substr(11, 2));
    const auto minute = Digits(text.substr(14, 2));
    std::optional<int> second = 0;
    if (text.size() == 20)
        second = text[16] == ':' ? Digits(text.substr(17, 2)) : std::nullopt;
    if (!hour || !minute || !second || *hour > 23 || *minute > 59 || *second > 59)
        return std::nullopt;
    return sys_days{*date} + hours{*hour} + minutes{*minute} + seconds{*second};
}

ZoneClock ClockIn(const layout::StateInfo& zone, sys_seconds instant) {
    const sys_seconds standard = instant + hours{StandardOffset(zone.zoneLetter)};
    bool daylight = false;
    if (zone.observesDaylightTime) {
        const year y = year_month_day{floor<days>(standard)}.year();
        // The change comes at 2 AM on the clock of the time it leaves: 2 AM standard in
        // March, 2 AM daylight (1 AM standard) in November.
        const sys_seconds start = sys_days{y / March / Sunday[2]} + hours{2};
        const sys_seconds end = sys_days{y / November / Sunday[1]} + hours{1};
        daylight = standard >= start && standard < end;
    }
    const sys_seconds wall = standard + hours{daylight ? 1 : 0};
    const sys_days day = floor<days>(wall);
    const hh_mm_ss clock{wall - day};
    return {year_month_day{day}, static_cast<int>(clock.hours().count()),
            static_cast<int>(clock.minutes().count()), daylight,
            layout::ZoneAbbreviation(zone, daylight)};
}

layout::ReportDate ReportDateOf(year_month_day date) {
    return {static_cast<int>(date.year()), static_cast<int>(static_cast<unsigned>(date.month())),
            static_cast<int>(static_cast<unsigned>(date.day()))};
}

int IsoWeekday(year_month_day date) {
    return layout::IsoWeekday(ReportDateOf(date));
}

std::string WeekdayAfter(year_month_day date, int days) {
    return std::string(layout::WeekdayName(IsoWeekday(sys_days{date} + std::chrono::days{days})));
}

std::string IsoDateText(year_month_day date) {
    return Pad(static_cast<unsigned>(static_cast<int>(date.year())), 4) + "-" +
           Pad(static_cast<unsigned>(date.month()), 2) + "-" +
           Pad(static_cast<unsigned>(date.day()), 2);
}

} // namespace cirrovane::samplegen
