#include "ForecastSections.h"

#include "PeriodHeadings.h"
#include "ProperCase.h"
#include "ReportMarkers.h"
#include "TextOps.h"

namespace cirrovane {

using text::cut;
using text::cutToEnd;
using text::length;
using text::Pos;
using text::search;
using text::trimmed;

namespace {

// Cuts whose length comes out negative (markers too close together, in another order, or
// a text too short for its end) give "", so every piece is a text and nothing fails.
std::string_view cutOrEmpty(std::string_view s, Pos start, Pos count) {
    return cut(s, start, count).value_or(std::string_view{});
}

std::string sentenceCased(std::string_view s) {
    return std::string(trimmed(ProperCase(s)));
}

struct Pieces {
    std::string_view body;
    std::optional<std::string_view> statement;
    std::optional<std::string_view> extended;
};

Pieces cutPieces(std::string_view f) {
    using namespace layout;
    Pos s = *search(f, kSpecialMarker, 1);
    if (s == 0)
        s = *search(f, kWinterMarker, 1);
    const Pos e = *search(f, kExtendedMarker, 1);
    Pos n = *search(f, kEndMarker, 1);
    if (n == 0)
        n = length(f) - 2;
    // The first position after the piece that the extended forecast follows, or after the last
    // piece when there is no extended forecast.
    const Pos beforeExtended = e == 0 ? n : e - kBeforeExtended + 1;

    Pieces p;
    if (s == 0)
        p.body = trimmed(cutOrEmpty(f, 1, beforeExtended - 1));
    else
        p.body = trimmed(cutOrEmpty(f, 1, s - kBeforeStatement));
    if (s != 0)
        p.statement =
            trimmed(cutOrEmpty(f, s + kAfterStatement, beforeExtended - s - kAfterStatement));
    if (e != 0)
        p.extended = trimmed(cutOrEmpty(f, e + kAfterExtended, n - e - kAfterExtended));
    return p;
}

// " MONDAY NIGHT..." is shown as " Monday night...".
std::string headingText(std::string_view entry) {
    return std::string(entry.substr(0, 2)) + text::toLower(entry.substr(2));
}

} // namespace

std::array<std::string, 17> ForecastHeadingTable(int todayWeekday) {
    using namespace layout;
    std::array<std::string, 17> table{HeadingMarker(kToday), HeadingMarker(kAfternoon),
                                      HeadingMarker(kTonight)};
    for (std::size_t n = 1; n <= 7; ++n) {
        const std::string_view name =
            WeekdayName(static_cast<long long>(todayWeekday) + static_cast<long long>(n));
        table[2 * n + 1] = HeadingMarker(name);
        table[2 * n + 2] = HeadingMarker(NightHeading(name));
    }
    return table;
}

// Positions and lengths here are 64-bit: texts longer than 32,767 characters are cut by
// the same rules as shorter ones.
ForecastSections ReadForecastSections(std::string_view forecast, int todayWeekday,
                                      std::string_view code) {
    ForecastSections out;
    const Pieces pieces = cutPieces(forecast);
    if (pieces.statement)
        out.Statement = std::string(*pieces.statement);
    std::string_view body = pieces.body;

    // The issue-time line is the first line that begins with a digit.
    Pos p = 0;
    for (Pos i = 1; i < length(body) && p == 0; ++i) {
        const char next = body[static_cast<std::size_t>(i)];
        if (body[static_cast<std::size_t>(i - 1)] == '\n' && next >= '0' && next <= '9')
            p = i;
    }
    if (p == 0) {
        out.Title = "For " + std::string(code) + " N/A";
        return out;
    }
    Pos c = *search(body, "\r", p + 1);
    if (c == 0)
        c = length(body) + 1; // no carriage return: the issue time runs to the end of the body
    out.Title = "For " + std::string(code) + " as of " +
                std::string(trimmed(cutOrEmpty(body, p + 1, c - p - 1)));
    body = *cutToEnd(body, c + 2);

    const bool hasExtended = pieces.extended.has_value();
    const std::size_t maxDays = hasExtended ? 4 : 5;
    std::size_t dayCount = 0;
    std::array<Pos, 6> sectionStart{};
    Pos from = 1;
    for (const std::string& entry : ForecastHeadingTable(todayWeekday)) {
        const Pos pos = entry.empty() ? 0 : *search(body, entry, from);
        if (pos == 0)
            continue;
        out.Boxes[dayCount].HeadingText = headingText(entry);
        from = pos + length(entry);
        sectionStart[dayCount] = from;
        if (++dayCount == maxDays)
            break;
    }

    // A section ends two characters (the CR LF) before the next heading's space; the last
    // one ends three characters before the end of the body.
    sectionStart[dayCount] = length(body);
    for (std::size_t k = 0; k < dayCount; ++k) {
        const Pos nextHeading = k + 1 < dayCount ? length(out.Boxes[k + 1].HeadingText) : 0;
        const Pos len = sectionStart[k + 1] - sectionStart[k] - nextHeading - 2;
        out.Boxes[k].BoxText = sentenceCased(cutOrEmpty(body, sectionStart[k], len));
        out.Boxes[k].Shown = true;
    }

    // The box after the periods; with five periods (so no extended forecast) none is left.
    if (dayCount < 5) {
        out.Boxes[dayCount] =
            hasExtended
                ? ForecastBox{"State Extended Forecast", sentenceCased(*pieces.extended), true}
                : ForecastBox{"", "Extended forecast not available.", true};
    }
    return out;
}

} // namespace cirrovane
