#pragma once
// Reading a report's statement section as the alerts it holds, by the openings the layout
// library lays out (AlertOpening.h). Plain C++: the text is Latin-1 bytes, as in the report.

#include <string>
#include <string_view>
#include <vector>

namespace cirrovane {

// One alert of a statement, as the gateway wrote it. Each text is joined into the sentences
// it is: the lines of a paragraph by single spaces, paragraphs by "\n".
struct Alert {
    std::string Event;    // "Severe Thunderstorm Warning"
    std::string Severity; // "extreme", "severe", "moderate" or "minor"; empty: not rated
    bool Immediate = false;
    std::string Until; // its end, "600 PM CST TUE NOV 25 2025"; empty: until further notice
    std::string Headline;
    std::string Description;
    std::string Instruction;

    bool operator==(const Alert&) const = default;
};

// The alerts of `statement` (a ForecastSections::Statement), in the order written. A statement
// without an opening, as a gateway before the openings wrote it, is one alert named by its
// first line up to " issued ", with that line for headline and the rest for description. An
// empty statement holds none.
[[nodiscard]] std::vector<Alert> ReadStatementAlerts(std::string_view statement);

} // namespace cirrovane
