#pragma once
// City entries: "Name, State [KEY]", as stored in the settings and shown in the picker.

#include <string>
#include <string_view>

namespace cirrovane {

// name + ", " + state + " [" + key + "]"
[[nodiscard]] std::string MakeCityEntry(std::string_view name, std::string_view state,
                                        std::string_view key);

// The text before the first ","; the whole entry when it has no comma.
[[nodiscard]] std::string CityEntryName(std::string_view entry);

// The three characters after the first "[" (fewer when the entry ends sooner); without a
// "[", the entry's first three characters. The entry is UTF-8 and a character is one code
// point, however many bytes it takes.
[[nodiscard]] std::string CityEntryCode(std::string_view entry);

// The stored count of chosen cities: decimal digits give their value capped at 6;
// anything else (empty, signs, spaces, letters, a value beyond the range of int) counts
// as 0, so a damaged store reads as "no cities chosen".
[[nodiscard]] int CityCount(std::string_view stored);

} // namespace cirrovane
