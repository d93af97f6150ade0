#include "SampleDate.h"

#include <array>
#include <charconv>
#include <ctime>

namespace cirrovane::samplegen {

namespace {

using namespace std::chrono;

constexpr std::array<std::string_view, 7> kWeekdays{"MONDAY", "TUESDAY",  "WEDNESDAY", "THURSDAY",
                                                    "FRIDAY", "SATURDAY", "SUNDAY"};
constexpr std::array<std::string_view, 12> kMonths{"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                                   "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};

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

year_month_day LocalToday() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return year_month_day{year{local.tm_year + 1900},
                          month{static_cast<unsigned>(local.tm_mon + 1)},
                          day{static_cast<unsigned>(local.tm_mday)}};
}

bool IsDaylightTime(year_month_day date) {
    year_month_day start{year_month_weekday{date.year() / March / Sunday[2]}};
    year_month_day end{year_month_weekday{date.year() / November / Sunday[1]}};
    return date >= start && date < end;
}

int IsoWeekday(year_month_day date) {
    return static_cast<int>(weekday{sys_days{date}}.iso_encoding());
}

std::string WeekdayName(year_month_day date, int days) {
    year_month_day later{sys_days{date} + std::chrono::days{days}};
    return std::string(kWeekdays[static_cast<std::size_t>(IsoWeekday(later) - 1)]);
}

std::string WeekdayAbbreviation(year_month_day date) {
    return WeekdayName(date, 0).substr(0, 3);
}

std::string MonthAbbreviation(year_month_day date) {
    return std::string(kMonths[static_cast<unsigned>(date.month()) - 1]);
}

} // namespace cirrovane::samplegen
