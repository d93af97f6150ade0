#pragma once
// Writing a weather report in the layout the report readers (src/report) read: header
// sentence, ruled line, observation line, zone forecast periods, an optional statement, an
// optional state extended forecast and the closing line. The fixed texts and distances are
// the layout library's (src/layout); fields are Latin-1 bytes. Where a field is one the
// readers give back, it has the readers' name.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace cirrovane {

enum class StatementKind { None, Special, Winter };

struct ReportPeriod {
    std::string Heading; // as written, without the leading space and "...": "TUESDAY NIGHT"
    std::string Text;    // one line
};

struct ReportFields {
    std::string CityName; // no comma: the header reader ends the name at the first one
    std::string StateAbbreviation;
    std::string TimeText; // "4 PM CST"
    std::string DateText; // "05 FEB 97"
    std::string Temperature;
    std::string Humidity;      // "65%"
    std::string WindDirection; // "NW"
    std::string WindSpeed;
    std::string Pressure; // "30.02"
    std::string Conditions;
    std::string IssueTime; // "330 AM CST MON FEB 3 1997"
    std::vector<ReportPeriod> Periods;
    cirrovane::StatementKind StatementKind = cirrovane::StatementKind::None;
    std::string Statement;               // the statement's lines, each with CR LF, then one CR LF
    std::optional<std::string> Extended; // the extended forecast line, without line end
};

// The whole report, lines ended by CR LF.
[[nodiscard]] std::string LayOutReport(const ReportFields& fields);

// The header sentence and the ruled line under it, each ended by CR LF: what comes before
// the observation line.
[[nodiscard]] std::string LayOutHeader(const ReportFields& fields);

// The statement section as it follows the forecast body: the banner that closes the body,
// the marker of `kind` (Special or Winter) and the rule under it, then `text` as given.
[[nodiscard]] std::string StatementSection(StatementKind kind, std::string_view text);

// The extended forecast section as it follows the body or the statement: the closing banner,
// the marker and its rule, then `text` as given.
[[nodiscard]] std::string ExtendedSection(std::string_view text);

} // namespace cirrovane
