#pragma once
// Reading a city's report into the contents of its row. Plain C++: report bytes are
// Latin-1, one byte one character, and positions are 1-based as in the report layout.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace cirrovane {

enum class TempColor { Black, Blue, Red };

struct CurrentConditions {
    std::optional<std::string>
        DateTime; // date piece, CR LF, time piece; absent if the header is broken
    std::optional<std::string> CityName; // absent when the header has no comma after " for"
    std::int16_t Temperature = 0;
    TempColor Color = TempColor::Black;
    std::string Humidity;
    std::string Wind; // field 3, CR LF, field 5
    std::string Pressure;
    std::string Conditions; // fields 7 to 10 joined by spaces, trimmed
    bool HasStatement = false;
    std::string ForecastText; // everything after the observation line
    // The text holds a report's current-conditions block: the whole header sentence, a ruled
    // line after it and an observation line of at least one field, ended by CR LF. A reply
    // without it (a server's error text, say) is no report, whatever the fields above hold;
    // one with it is a report however many of its fields are missing.
    bool Found = false;
};

// Reads a whole report. Never fails: a step that cannot be done leaves its value as it was.
[[nodiscard]] CurrentConditions ReadCurrentConditions(std::string_view report);

} // namespace cirrovane
