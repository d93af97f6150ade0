#pragma once
// The words of the forecast's period headings. A period is written as the line
// " <HEADING>...<text>", and the forecast reader finds it by " <HEADING>...". Reports name
// their periods in English, whatever the locale of the machine that writes or reads them.

#include <string>
#include <string_view>

namespace cirrovane::layout {

inline constexpr std::string_view kToday = "TODAY";
inline constexpr std::string_view kThisAfternoon = "THIS AFTERNOON";
// The reader looks for the afternoon by its last word, which it finds inside THIS AFTERNOON.
inline constexpr std::string_view kAfternoon = "AFTERNOON";
static_assert(kThisAfternoon.ends_with(kAfternoon));
inline constexpr std::string_view kTonight = "TONIGHT";
// A weekday's night: "TUESDAY NIGHT".
inline constexpr std::string_view kNightSuffix = " NIGHT";

// "MONDAY" for 1 to "SUNDAY" for 7; other numbers count on from there (8 is Monday again, 0
// is Sunday).
[[nodiscard]] std::string_view WeekdayName(long long isoWeekday);

// "TUESDAY NIGHT" for "TUESDAY".
[[nodiscard]] std::string NightHeading(std::string_view day);

// " TUESDAY..." for "TUESDAY": how a heading stands in the text, and what the reader looks for.
[[nodiscard]] std::string HeadingMarker(std::string_view heading);

} // namespace cirrovane::layout
