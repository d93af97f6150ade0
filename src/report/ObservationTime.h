#pragma once
// When a report's reading was observed, from the date and time its header gives.

#include <chrono>
#include <optional>
#include <string_view>

namespace cirrovane {

// The moment of a header's date and time pieces as CurrentConditions::DateTime holds them
// ("05 FEB 97", CR LF, "4 PM CST"): the time is the station's, in the zone it names. A
// two-digit year is taken in the century that puts it nearest to `now`. None when a piece
// cannot be read, the date does not exist or the zone is not one reports are written in.
[[nodiscard]] std::optional<std::chrono::sys_seconds>
ReadObservationTime(std::string_view dateTime, std::chrono::sys_seconds now);

} // namespace cirrovane
