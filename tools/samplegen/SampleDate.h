#pragma once
// The calendar pieces a report is dated with.

#include "ReportTime.h"

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace cirrovane::samplegen {

// "YYYY-MM-DD" with a real calendar date; anything else is nullopt.
[[nodiscard]] std::optional<std::chrono::year_month_day> ParseIsoDate(std::string_view text);

// Today on the local clock.
[[nodiscard]] std::chrono::year_month_day LocalToday();

// US daylight saving time: from the second Sunday of March to the first Sunday of November.
[[nodiscard]] bool IsDaylightTime(std::chrono::year_month_day date);

// The date as the layout library takes it.
[[nodiscard]] layout::ReportDate ReportDateOf(std::chrono::year_month_day date);

// Monday = 1 ... Sunday = 7.
[[nodiscard]] int IsoWeekday(std::chrono::year_month_day date);

// "TUESDAY" for the date `days` days after `date`.
[[nodiscard]] std::string WeekdayAfter(std::chrono::year_month_day date, int days);

} // namespace cirrovane::samplegen
