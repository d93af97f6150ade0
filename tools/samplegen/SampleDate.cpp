#include "SampleDate.h"

#include "PeriodHeadings.h"

#include <charconv>
#include <ctime>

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

} // namespace cirrovane::samplegen
