#include "ReportTime.h"

#include "PeriodHeadings.h"

#include <array>
#include <chrono>

namespace cirrovane::layout {

namespace {

std::string TwoDigits(int value) {
    return std::string(1, static_cast<char>('0' + value / 10 % 10)) +
           static_cast<char>('0' + value % 10);
}

std::string MonthAbbreviation(int month) {
    static constexpr std::array<std::string_view, 12> kMonths{
        "JAN", "FEB", "MAR", "APR", "MAY", "JUN", "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
    return std::string(kMonths[static_cast<std::size_t>(((month - 1) % 12 + 12) % 12)]);
}

std::string HalfOfDay(const ReportTime& time) {
    return time.pm ? "PM" : "AM";
}

} // namespace

ReportTime TwelveHourTime(int hour, int minute, std::string_view zone) {
    return {hour % 12 == 0 ? 12 : hour % 12, minute, hour >= 12, std::string(zone)};
}

int IsoWeekday(const ReportDate& date) {
    using namespace std::chrono;
    const year_month_day ymd{year{date.year}, month{static_cast<unsigned>(date.month)},
                             day{static_cast<unsigned>(date.day)}};
    return static_cast<int>(weekday{sys_days{ymd}}.iso_encoding());
}

std::string HeaderTimeText(const ReportTime& time) {
    return std::to_string(time.hour) + " " + HalfOfDay(time) + " " + time.zone;
}

std::string HeaderDateText(const ReportDate& date) {
    return TwoDigits(date.day) + " " + MonthAbbreviation(date.month) + " " +
           TwoDigits(date.year % 100);
}

std::string IssueTimeText(const ReportTime& time, const ReportDate& date) {
    return std::to_string(time.hour) + TwoDigits(time.minute) + " " + HalfOfDay(time) + " " +
           time.zone + " " + std::string(WeekdayName(IsoWeekday(date)).substr(0, 3)) + " " +
           MonthAbbreviation(date.month) + " " + std::to_string(date.day) + " " +
           std::to_string(date.year);
}

} // namespace cirrovane::layout
