#include "ReportLayout.h"

#include "AsciiText.h"
#include "PeriodHeadings.h"
#include "ReportMarkers.h"

namespace cirrovane {

using namespace layout;

namespace {

// What lies between a piece and the marker after it: a "$$" line ending the piece and a
// dashed rule, `length` characters in all, so the reader's cut before the marker ends
// exactly at the end of the piece.
std::string Closing(int length) {
    return "$$\r\n" + std::string(static_cast<std::size_t>(length - 6), '-') + "\r\n";
}

// The marker's line and a dashed rule under it, so the piece after it starts exactly
// `offset` characters after the marker's first character.
std::string MarkerHeading(std::string_view marker, int offset) {
    return std::string(marker) + "\r\n" +
           std::string(static_cast<std::size_t>(offset) - marker.size() - 4, '-') + "\r\n";
}

} // namespace

std::string LayOutHeader(const ReportFields& r) {
    return std::string(kHeaderStart) + std::string(kTimeWord) + " " + r.TimeText +
           std::string(kDateWord) + " " + r.DateText + std::string(kCityWord) + " " + r.CityName +
           std::string(kCityEnd) + " " + r.StateAbbreviation + "." + std::string(kLineEnd) +
           std::string(kRuleWidth, kRuleCharacter) + std::string(kLineEnd);
}

std::string StatementSection(StatementKind kind, std::string_view text) {
    const std::string_view marker = kind == StatementKind::Special ? kSpecialMarker : kWinterMarker;
    return Closing(kBeforeStatement - 1) + MarkerHeading(marker, kAfterStatement) +
           std::string(text);
}

std::string ExtendedSection(std::string_view text) {
    return Closing(kBeforeExtended - 1) + MarkerHeading(kExtendedMarker, kAfterExtended) +
           std::string(text);
}

std::string LayOutReport(const ReportFields& r) {
    const std::string cityUpper = UpperAscii(r.CityName);
    std::string t = LayOutHeader(r);
    auto line = [&t](std::string_view text) {
        t += text;
        t += kLineEnd;
    };
    line(r.Temperature + " " + r.Humidity + " " + r.WindDirection + " at " + r.WindSpeed + " " +
         r.Pressure + " " + r.Conditions);
    line("ZONE FORECAST FOR " + cityUpper + " AND VICINITY");
    line("NATIONAL WEATHER SERVICE " + cityUpper + " " + r.StateAbbreviation);
    line(r.IssueTime);
    for (const ReportPeriod& period : r.Periods)
        line(HeadingMarker(period.Heading) + period.Text);
    // The reader drops the last three characters of the forecast body: a blank line keeps
    // them off the last period's text.
    line("");
    if (r.StatementKind != StatementKind::None)
        t += StatementSection(r.StatementKind, r.Statement);
    if (r.Extended) {
        t += ExtendedSection(*r.Extended);
        line("");
        line("");
    }
    line(kEndLine);
    return t;
}

} // namespace cirrovane
