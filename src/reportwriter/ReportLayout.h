#pragma once
// Writing a weather report in the layout the report readers (src/report) read: header
// sentence, ruled line, observation line, zone forecast periods, an optional statement, an
// optional state extended forecast and the closing line. Fields are Latin-1 bytes.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace cirrovane {

enum class StatementKind { None, Special, Winter };

struct ReportPeriod {
    std::string heading; // as written, without the leading space and "...": "TUESDAY NIGHT"
    std::string text;    // one line
};

struct ReportFields {
    std::string cityName; // no comma: the header reader ends the name at the first one
    std::string stateAbbreviation;
    std::string timeText; // "4 PM CST"
    std::string dateText; // "05 FEB 97"
    std::string temperature;
    std::string humidity;      // "65%"
    std::string windDirection; // "NW"
    std::string windSpeed;
    std::string pressure; // "30.02"
    std::string conditions;
    std::string issueTime; // "330 AM CST MON FEB 3 1997"
    std::vector<ReportPeriod> periods;
    StatementKind statementKind = StatementKind::None;
    std::string statement;               // the statement's lines, each with CR LF, then one CR LF
    std::optional<std::string> extended; // the extended forecast line, without line end
};

// The forecast markers and the distances the forecast reader cuts at around them: the
// piece before a statement marker ends kBeforeStatement characters before it, the
// statement starts kAfterStatement characters after its first character, and likewise
// for the extended forecast marker.
inline constexpr std::string_view kSpecialMarker = "Special weather statement";
inline constexpr std::string_view kWinterMarker = "Winter weather statement";
inline constexpr std::string_view kExtendedMarker = "State extended forecast";
inline constexpr std::string_view kEndLine = "The National Weather Service data follows.";
inline constexpr std::size_t kBeforeStatement = 64;
inline constexpr std::size_t kAfterStatement = 71;
inline constexpr std::size_t kBeforeExtended = 62;
inline constexpr std::size_t kAfterExtended = 91;

// ASCII upper case; other bytes stay.
[[nodiscard]] std::string UpperAscii(std::string_view text);

// The whole report, lines ended by CR LF.
[[nodiscard]] std::string LayOutReport(const ReportFields& fields);

} // namespace cirrovane
