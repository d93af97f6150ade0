#include "ReportLayout.h"

namespace cirrovane {

namespace {

constexpr std::string_view kLineEnd = "\r\n";

// What lies between a piece and the marker after it: a "$$" line ending the piece and a
// dashed rule, `length` characters in all, so the reader's cut before the marker ends
// exactly at the end of the piece.
std::string Closing(std::size_t length) {
    return "$$\r\n" + std::string(length - 6, '-') + "\r\n";
}

// The marker's line and a dashed rule under it, so the piece after it starts exactly
// `offset` characters after the marker's first character.
std::string MarkerHeading(std::string_view marker, std::size_t offset) {
    return std::string(marker) + "\r\n" + std::string(offset - marker.size() - 4, '-') + "\r\n";
}

} // namespace

std::string UpperAscii(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    }
    return out;
}

std::string LayOutReport(const ReportFields& r) {
    const std::string cityUpper = UpperAscii(r.cityName);
    std::string t;
    auto line = [&t](std::string_view text) {
        t += text;
        t += kLineEnd;
    };
    line("Weather Conditions at " + r.timeText + " on " + r.dateText + " for " + r.cityName + ", " +
         r.stateAbbreviation + ".");
    line(std::string(65, '='));
    line(r.temperature + " " + r.humidity + " " + r.windDirection + " at " + r.windSpeed + " " +
         r.pressure + " " + r.conditions);
    line("ZONE FORECAST FOR " + cityUpper + " AND VICINITY");
    line("NATIONAL WEATHER SERVICE " + cityUpper + " " + r.stateAbbreviation);
    line(r.issueTime);
    for (const ReportPeriod& period : r.periods)
        line(" " + period.heading + "..." + period.text);
    // The reader drops the last three characters of the forecast body: a blank line keeps
    // them off the last period's text.
    line("");
    if (r.statementKind != StatementKind::None) {
        const std::string_view marker =
            r.statementKind == StatementKind::Special ? kSpecialMarker : kWinterMarker;
        t += Closing(kBeforeStatement - 1);
        t += MarkerHeading(marker, kAfterStatement);
        t += r.statement;
    }
    if (r.extended) {
        t += Closing(kBeforeExtended - 1);
        t += MarkerHeading(kExtendedMarker, kAfterExtended);
        line(*r.extended);
        line("");
    }
    line(kEndLine);
    return t;
}

} // namespace cirrovane
