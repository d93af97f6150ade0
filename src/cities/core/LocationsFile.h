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
//
// Details of the format as read here:
// - Lines end with LF or CR LF; a UTF-8 byte order mark at the very start is dropped.
// - Spaces and tabs around a field are dropped; inside quotes they are kept.
// - A field that begins with a double quote runs to the next lone double quote; a doubled
//   quote ("") inside it stands for one quote character. Anything after the closing quote
//   up to the next comma is dropped.
// - A line end always ends the record, so an unclosed quote runs to the end of its line
//   and can never swallow the following records.
// - A quote that does not begin a field is an ordinary character.
[[nodiscard]] std::vector<LocationRecord> ReadLocations(std::string_view fileText);

} // namespace cirrovane
