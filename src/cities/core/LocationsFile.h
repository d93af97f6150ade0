#pragma once
// The locations file: one record a line, three comma-separated fields (state, city name,
// station code), each optionally in double quotes; a quoted field may hold commas.

#include <string>
#include <string_view>
#include <vector>

namespace cirrovane {

struct LocationRecord {
    std::string state;
    std::string city;
    std::string key;
};

// Reads every usable record in file order. Blank lines and records with fewer than three
// fields are skipped; fields beyond the third are ignored. Never fails.
[[nodiscard]] std::vector<LocationRecord> ReadLocations(std::string_view fileText);

} // namespace cirrovane
