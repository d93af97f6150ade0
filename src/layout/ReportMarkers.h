#pragma once
// The fixed texts of the report layout and the distances the readers cut at around them.
// The writer (src/reportwriter) lays reports out with these and the readers (src/report) look
// for them, so both sides change together. Positions count characters (Latin-1 bytes).

#include <string_view>

namespace cirrovane::layout {

inline constexpr std::string_view kLineEnd = "\r\n";

// The header sentence, "Weather Conditions at <time> on <date> for <city>, <state>.". The
// reader finds each word in turn and skips it and the one character after it (the space).
inline constexpr std::string_view kHeaderStart = "Weather Conditions";
inline constexpr std::string_view kTimeWord = " at";
inline constexpr std::string_view kDateWord = " on";
inline constexpr std::string_view kCityWord = " for";
inline constexpr std::string_view kCityEnd = ",";

// The ruled line under the header; the observation line is the line after the first "=" that
// ends a line.
inline constexpr char kRuleCharacter = '=';
inline constexpr int kRuleWidth = 65;
inline constexpr std::string_view kRuleEnd = "=\r\n";
static_assert(kRuleEnd.front() == kRuleCharacter && kRuleEnd.substr(1) == kLineEnd);

// The forecast's markers, each found by its first occurrence. A statement's marker is the
// special one, or the winter one when the special one does not occur.
inline constexpr std::string_view kSpecialMarker = "Special weather statement";
inline constexpr std::string_view kWinterMarker = "Winter weather statement";
inline constexpr std::string_view kExtendedMarker = "State extended forecast";
inline constexpr std::string_view kEndMarker = "The National Weather Service data";
// The line the writer ends every report with; the reader looks only for its start.
inline constexpr std::string_view kEndLine = "The National Weather Service data follows.";
static_assert(kEndLine.starts_with(kEndMarker));

// With a statement marker at position S, the piece before it ends with the character at
// S - kBeforeStatement and the statement begins at S + kAfterStatement; the characters
// between belong to no piece. Likewise around the extended marker.
inline constexpr int kBeforeStatement = 64;
inline constexpr int kAfterStatement = 71;
inline constexpr int kBeforeExtended = 62;
inline constexpr int kAfterExtended = 91;

} // namespace cirrovane::layout
