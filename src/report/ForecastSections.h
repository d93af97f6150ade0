#pragma once
// Cutting a forecast text into the title line, up to five headed boxes and the statement.

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace cirrovane {

struct ForecastBox {
    std::string HeadingText;
    std::string BoxText;
    bool Shown = false;
};

struct ForecastSections {
    std::string Title;
    std::array<ForecastBox, 5> Boxes;
    std::optional<std::string> Statement; // absent when the text names no statement
};

// The calendar the heading table is built from. The caller supplies it so the reader has
// no clock and no locale of its own.
struct ForecastCalendar {
    int todayWeekday = 1; // 1 = Monday ... 7 = Sunday
    // Full weekday names, Monday first, upper-cased, as Latin-1 bytes. An empty name never
    // matches.
    std::array<std::string, 7> weekdayNames;
};

// The English names the reports use for their period headings.
[[nodiscard]] ForecastCalendar EnglishCalendar(int todayWeekday);

// The 17 period headings in the order they are looked for: " TODAY...", " AFTERNOON...",
// " TONIGHT...", then for each of the seven days after today " <DAY>..." and
// " <DAY> NIGHT...". The two entries of a weekday without a name are "" and never match.
[[nodiscard]] std::array<std::string, 17> ForecastHeadingTable(const ForecastCalendar& calendar);

[[nodiscard]] ForecastSections ReadForecastSections(std::string_view forecast,
                                                    const ForecastCalendar& today,
                                                    std::string_view code);

} // namespace cirrovane
