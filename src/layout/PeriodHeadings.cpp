#include "PeriodHeadings.h"

#include <array>

namespace cirrovane::layout {

std::string_view WeekdayName(long long isoWeekday) {
    static constexpr std::array<std::string_view, 7> kWeekdays{
        "MONDAY", "TUESDAY", "WEDNESDAY", "THURSDAY", "FRIDAY", "SATURDAY", "SUNDAY"};
    return kWeekdays[static_cast<std::size_t>(((isoWeekday - 1) % 7 + 7) % 7)];
}

std::string NightHeading(std::string_view day) {
    return std::string(day) + std::string(kNightSuffix);
}

std::string HeadingMarker(std::string_view heading) {
    return " " + std::string(heading) + "...";
}

} // namespace cirrovane::layout
