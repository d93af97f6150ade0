#pragma once
// The dates and clock times a report's header and issue-time line give, as text, from plain
// fields: the writers take the fields from their own clocks and calendars.

#include <optional>
#include <string>
#include <string_view>

namespace cirrovane::layout {

// A clock time as reports give it: on the 12-hour clock, with the zone's abbreviation.
struct ReportTime {
    int hour = 12; // 1 to 12
    int minute = 0;
    bool pm = false;
    std::string zone; // "CST", "AKDT"
};

// From the 24-hour clock: hour 0 is 12 AM, hour 12 is 12 PM.
[[nodiscard]] ReportTime TwelveHourTime(int hour, int minute, std::string_view zone);

struct ReportDate {
    int year = 1970;
    int month = 1; // 1 to 12
    int day = 1;
};

// Monday = 1 ... Sunday = 7.
[[nodiscard]] int IsoWeekday(const ReportDate& date);

// "4 PM CST": the header's time, to the hour.
[[nodiscard]] std::string HeaderTimeText(const ReportTime& time);

// "05 FEB 97": the header's date.
[[nodiscard]] std::string HeaderDateText(const ReportDate& date);

// "330 AM CST MON FEB 3 1997": the forecast's issue-time line.
[[nodiscard]] std::string IssueTimeText(const ReportTime& time, const ReportDate& date);

// The month a date's abbreviation names, 1 to 12 ("FEB" is 2, in any letter case); none for
// any other text.
[[nodiscard]] std::optional<int> MonthOfAbbreviation(std::string_view text);

// How far ahead of UTC, in minutes, the clock times are that carry the zone abbreviation
// `zone` ("CST" is -360, "ChST" +600, in any letter case): the zones of the stations reports
// are written for. None for an abbreviation they do not use, which then says nothing of when.
[[nodiscard]] std::optional<int> ZoneOffsetMinutes(std::string_view zone);

// The parts of an issue-time line read back; none when `text` is not one as written above.
struct IssueTimeParts {
    ReportTime time;
    ReportDate date;
};
[[nodiscard]] std::optional<IssueTimeParts> ReadIssueTime(std::string_view text);

// "6:00 PM": the clock time of an issue-time line, as people write it.
[[nodiscard]] std::string ClockText(const ReportTime& time);

// Minutes from a fixed start to the local time of `parts`: two times of one zone compare by it.
[[nodiscard]] long long LocalMinutes(const IssueTimeParts& parts);

} // namespace cirrovane::layout
