#pragma once
// The calendar and clock pieces a report is dated with.

#include "ReportTime.h"
#include "StateInfo.h"

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace cirrovane::samplegen {

// "YYYY-MM-DD" with a real calendar date; anything else is nullopt.
[[nodiscard]] std::optional<std::chrono::year_month_day> ParseIsoDate(std::string_view text);

// "YYYY-MM-DDTHH:MMZ" or "YYYY-MM-DDTHH:MM:SSZ", a moment in UTC; anything else is nullopt.
[[nodiscard]] std::optional<std::chrono::sys_seconds> ParseUtcTime(std::string_view text);

// What a wall clock in a US time zone shows at a moment.
struct ZoneClock {
    std::chrono::year_month_day date;
    int hour = 0; // 0 to 23
    int minute = 0;
    bool daylight = false;
    std::string zone; // "CST", "AKDT"
};

// The zone's wall clock at `instant`. US daylight saving time runs from 2 AM on the second
// Sunday of March to 2 AM on the first Sunday of November, local time, where the zone keeps
// it at all.
[[nodiscard]] ZoneClock ClockIn(const layout::StateInfo& zone, std::chrono::sys_seconds instant);

// The date as the layout library takes it.
[[nodiscard]] layout::ReportDate ReportDateOf(std::chrono::year_month_day date);

// Monday = 1 ... Sunday = 7.
[[nodiscard]] int IsoWeekday(std::chrono::year_month_day date);

// "TUESDAY" for the date `days` days after `date`.
[[nodiscard]] std::string WeekdayAfter(std::chrono::year_month_day date, int days);

// "2026-12-15".
[[nodiscard]] std::string IsoDateText(std::chrono::year_month_day date);

} // namespace cirrovane::samplegen
