#pragma once
// How an alert opens in a report's statement section. The gateway writes each alert it holds
// as an opening line, its headline, a blank line, its description and, when it gives one, a
// blank line and its instruction; a blank line ends the alert. The app reads the alerts back
// by these openings, so the two sides change together here.
//
//   ALERT: Tornado Watch (extreme) until 600 PM CST TUE NOV 25 2025
//   Tornado Watch issued November 25 at 4:20PM CST until November 25 at 6:00PM CST by NWS
//   Mobile AL
//
//   TORNADO WATCH 641 REMAINS VALID UNTIL 6 PM CST THIS EVENING FOR
//   ...
//
//   What to do: If driving, slow down, use your headlights, and leave plenty of
//   distance ahead of you.

#include <optional>
#include <string>
#include <string_view>

namespace cirrovane::layout {

// An opening line starts with this, at the line's first character.
inline constexpr std::string_view kAlertStart = "ALERT: ";
// The end of the alert's event, written after the event and its rating.
inline constexpr std::string_view kAlertUntil = " until ";
inline constexpr std::string_view kFurtherNotice = "further notice";
// The first line of an alert's instruction starts with this.
inline constexpr std::string_view kInstructionStart = "What to do: ";

struct AlertOpening {
    std::string event;      // "Severe Thunderstorm Warning"; never holds "(" or ")"
    std::string severity;   // "extreme", "severe", "moderate" or "minor"; empty: not rated
    bool immediate = false; // the service asks for action at once
    std::string until;      // its end as IssueTimeText writes it; empty: until further notice
};

// "ALERT: Severe Thunderstorm Warning (severe, immediate) until 515 PM CDT TUE SEP 3 2019",
// without a line end. An event holding "(" or ")" has them left out.
[[nodiscard]] std::string AlertOpeningLine(const AlertOpening& opening);

// The opening that `line` (without its line end) is; none when it is not one.
[[nodiscard]] std::optional<AlertOpening> ReadAlertOpening(std::string_view line);

// Whether a line of an alert's own text would read as an opening or an instruction's start:
// the writer puts a space before such a line.
[[nodiscard]] bool ReadsAsAlertLayout(std::string_view line);

} // namespace cirrovane::layout
