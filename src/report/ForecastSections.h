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

// The 17 period headings in the order they are looked for: " TODAY...", " AFTERNOON...",
// " TONIGHT...", then for each of the seven days after today " <DAY>..." and
// " <DAY> NIGHT...". Reports name their periods in English, whatever the reader's locale.
// `todayWeekday` is 1 for Monday to 7 for Sunday; the caller supplies it so the reader has
// no clock of its own.
[[nodiscard]] std::array<std::string, 17> ForecastHeadingTable(int todayWeekday);

[[nodiscard]] ForecastSections ReadForecastSections(std::string_view forecast, int todayWeekday,
                                                    std::string_view code);

} // namespace cirrovane
