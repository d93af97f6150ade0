#pragma once
// Text from the weather service made fit to stand in a report.
//
// The app's readers find a report's structure by fixed phrases (the layout library's
// ReportMarkers.h and PeriodHeadings.h), so a service text holding one would be read as
// structure: a statement that is not there, a forecast cut short or wiped, a box of its own.
// Each such phrase is changed as little as still shows, never dropped:
// - the statement, extended-forecast and end markers ("Special weather statement", "State
//   extended forecast", "The National Weather Service data", ...) are looked for in the whole
//   report, first occurrence first: in service text each of their words after the first is
//   given a capital ("Special Weather Statement"), which the readers do not match;
// - a period heading (" TONIGHT...") is looked for in the forecast body, where every service
//   text is one line after a heading of ours: a space goes before each "..." that follows a
//   capital letter ("SNOW ... TONIGHT ... RAIN");
// - a line holding only "." ends a text in Gopher, so a server or client may stop there: such a
//   statement line becomes " ." (Statements.cpp, once lines are wrapped).
// The header words (" at", " on", " for", the comma), the "=" that ends the rule and the
// issue-time line (a digit after a line feed) are found before the first service text, and the
// first occurrence is the one the readers take, so service text cannot move them.

#include <QString>
#include <string>
#include <string_view>

namespace cirrovane::gateway {

// Marker phrases in `text` with their later words capitalised.
[[nodiscard]] std::string DefuseMarkers(std::string text);

// A space put before each "..." that follows a capital letter.
[[nodiscard]] std::string ApartFromHeadings(std::string_view text);

// The note a text cut to fit ends with.
inline constexpr std::string_view kCutShortNote = " (CUT SHORT: THE FULL TEXT IS AT WEATHER.GOV)";

// One line of Latin-1 for a period's text or the current conditions: markers defused, headings
// kept apart, and at most `limit` bytes, cut at a word's end and marked with kCutShortNote.
[[nodiscard]] std::string ServiceLine(const QString& text, std::size_t limit);

// Latin-1 lines (CR LF) for an alert's texts, markers defused.
[[nodiscard]] std::string ServiceLines(const QString& text);

} // namespace cirrovane::gateway
