#include "ReportTime.h"

#include "AsciiText.h"
#include "PeriodHeadings.h"

#include <array>
#include <chrono>

namespace cirrovane::layout {

namespace {

std::string TwoDigits(int value) {
    return std::string(1, static_cast<char>('0' + value / 10 % 10)) +
           static_cast<char>('0' + value % 10);
}

constexpr std::array<std::string_view, 12> kMonths{"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                                   "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};

std::string MonthAbbreviation(int month) {
    return std::string(kMonths[static_cast<std::size_t>(((month - 1) % 12 + 12) % 12)]);
}

struct ZoneOffset {
    std::string_view zone;
    int minutes;
};

// The United States' zones, standard and daylight, and those of its territories (Puerto
// Rico's Atlantic time, Guam's Chamorro time, American Samoa's).
constexpr std::array<ZoneOffset, 17> kZoneOffsets{{
    {"EST", -300},
    {"EDT", -240},
    {"CST", -360},
    {"CDT", -300},
    {"MST", -420},
    {"MDT", -360},
    {"PST", -480},
    {"PDT", -420},
    {"AKST", -540},
    {"AKDT", -480},
    {"HST", -600},
    {"HDT", -540},
    {"AST", -240},
    {"ADT", -180},
    {"ChST", 600},
    {"SST", -660},
    {"UTC", 0},
}};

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

std::optional<int> MonthOfAbbreviation(std::string_view text) {
    for (std::size_t i = 0; i < kMonths.size(); ++i)
        if (EqualIgnoringAsciiCase(text, kMonths[i]))
            return static_cast<int>(i) + 1;
    return std::nullopt;
}

std::optional<int> ZoneOffsetMinutes(std::string_view zone) {
    for (const ZoneOffset& row : kZoneOffsets)
        if (EqualIgnoringAsciiCase(zone, row.zone))
            return row.minutes;
    return std::nullopt;
}

} // namespace cirrovane::layout
