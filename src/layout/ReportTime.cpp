#include "ReportTime.h"

#include "AsciiText.h"
#include "PeriodHeadings.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <chrono>
#include <vector>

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

std::optional<int> Number(std::string_view word) {
    int value = 0;
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (error != std::errc() || end != word.data() + word.size() || word.empty() ||
        word.front() == '-')
        return std::nullopt;
    return value;
}

std::vector<std::string_view> Words(std::string_view text) {
    std::vector<std::string_view> words;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find(' ', start), text.size());
        words.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return words;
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

std::optional<IssueTimeParts> ReadIssueTime(std::string_view text) {
    const std::vector<std::string_view> w = Words(text);
    if (w.size() != 7 || w[0].size() < 3 || w[0].size() > 4 || (w[1] != "AM" && w[1] != "PM"))
        return std::nullopt;
    const std::optional<int> clock = Number(w[0]);
    const std::optional<int> day = Number(w[5]);
    const std::optional<int> year = Number(w[6]);
    int month = 0;
    for (int m = 1; m <= 12 && month == 0; ++m)
        if (w[4] == MonthAbbreviation(m))
            month = m;
    if (!clock || !day || !year || month == 0)
        return std::nullopt;
    IssueTimeParts parts{{*clock / 100, *clock % 100, w[1] == "PM", std::string(w[2])},
                         {*year, month, *day}};
    if (parts.time.hour < 1 || parts.time.hour > 12 || parts.time.minute > 59 ||
        parts.date.day < 1 || parts.date.day > 31 || parts.date.year < 1 || parts.date.year > 9999)
        return std::nullopt;
    // Read back only what the writer writes: the weekday agrees with the date, and so on.
    if (IssueTimeText(parts.time, parts.date) != text)
        return std::nullopt;
    return parts;
}

std::string ClockText(const ReportTime& time) {
    return std::to_string(time.hour) + ":" + TwoDigits(time.minute) + " " + HalfOfDay(time);
}

long long LocalMinutes(const IssueTimeParts& parts) {
    using namespace std::chrono;
    const year_month_day ymd{year{parts.date.year}, month{static_cast<unsigned>(parts.date.month)},
                             day{static_cast<unsigned>(parts.date.day)}};
    const long long days = sys_days{ymd}.time_since_epoch().count();
    const int hour24 = parts.time.hour % 12 + (parts.time.pm ? 12 : 0);
    return days * 1440 + hour24 * 60 + parts.time.minute;
}

} // namespace cirrovane::layout
