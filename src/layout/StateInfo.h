#pragma once
// What a report needs to know about a station's state: the postal abbreviation shown in the
// header sentence and the time zone its clock times are given in.

#include <string>
#include <string_view>

namespace cirrovane::layout {

struct StateInfo {
    std::string abbreviation; // "IL"
    std::string zoneLetter;   // first part of the zone name: "E", "C", "M", "P", "AK", "H"
    bool observesDaylightTime = true;
};

// Known state names (and "District of Columbia") map to their postal code and main time
// zone. An unknown name gets its first two letters in capitals and Central time, so a
// locations file with a misspelt state still yields readable reports.
[[nodiscard]] StateInfo LookupState(std::string_view stateName);

// "CST", "CDT", "AKST", "HST" ... for the given season.
[[nodiscard]] std::string ZoneAbbreviation(const StateInfo& state, bool daylight);

} // namespace cirrovane::layout
