#include "CurrentConditions.h"

#include "LeadingNumber.h"
#include "ReportMarkers.h"
#include "SplitFields.h"
#include "TextOps.h"

#include <array>

namespace cirrovane {

using text::cut;
using text::cutToEnd;
using text::length;
using text::Pos;
using text::search;
using text::trimmed;

// Each step below either completes or leaves its target untouched; later steps then work
// with whatever the earlier ones left. pos1..pos3 are reused between the header and the
// observation line on purpose: after a broken header the observation line is looked for
// from where the header search stopped.
CurrentConditions ReadCurrentConditions(std::string_view report) {
    CurrentConditions out;
    Pos pos1 = 0;
    Pos pos2 = 0;
    Pos pos3 = 0;
    std::int16_t commaPos = 0; // kept in 16 bits: a comma further on than 32767 is not taken
    std::string obsLine;
    std::array<std::string, 10> fields;
    constexpr std::string_view crlf = layout::kLineEnd;
    // Each header word is followed by one further character (the space) before its piece.
    constexpr Pos timeFrom = length(layout::kTimeWord) + 1;
    constexpr Pos dateFrom = length(layout::kDateWord) + 1;
    constexpr Pos cityFrom = length(layout::kCityWord) + 1;

    // Header: "... at <time> on <date> for <city>, <state>".
    pos1 = *search(report, layout::kTimeWord, 1);
    if (auto p = search(report, layout::kDateWord, pos1))
        pos2 = *p;
    if (auto p = search(report, layout::kCityWord, pos2))
        pos3 = *p;
    if (auto p = search(report, layout::kCityEnd, pos3); p && *p <= 32767)
        commaPos = static_cast<std::int16_t>(*p);

    const auto date = cut(report, pos2 + dateFrom, pos3 - pos2 - dateFrom);
    const auto time = cut(report, pos1 + timeFrom, pos2 - pos1 - timeFrom);
    if (date && time)
        out.DateTime = std::string(*date) + std::string(crlf) + std::string(*time);
    if (auto city = cut(report, pos3 + cityFrom, commaPos - pos3 - cityFrom))
        out.CityName = std::string(*city);

    // Observation line: the line after the first ruled line that follows the comma. A
    // missing ruled line still adds 3, which starts the line at the report's third character.
    bool ruled = false;
    if (auto p = search(report, layout::kRuleEnd, commaPos)) {
        pos1 = *p + 3;
        ruled = *p != 0;
    }
    bool ended = false;
    if (auto p = search(report, crlf, pos1)) {
        pos2 = *p;
        ended = *p != 0;
    }
    pos3 = pos2 - pos1;
    if (auto line = cut(report, pos1, pos3))
        obsLine = std::string(trimmed(*line));
    out.Found = ruled && ended && !obsLine.empty();

    std::int16_t fieldCount = 0;
    std::string delimiter = " ";
    (void)SplitFields(obsLine, fieldCount, fields, 10, delimiter, 1);

    if (auto t = ReadLeadingNumber(fields[0]))
        out.Temperature = *t;
    out.Color = TempColor::Black;
    if (out.Temperature < 33)
        out.Color = TempColor::Blue;
    if (out.Temperature > 79)
        out.Color = TempColor::Red;

    out.Humidity = fields[1];
    out.Wind = fields[2] + std::string(crlf) + fields[4];
    out.Pressure = fields[5];
    out.Conditions =
        std::string(trimmed(fields[6] + " " + fields[7] + " " + fields[8] + " " + fields[9]));
    out.HasStatement = *search(report, layout::kSpecialMarker, 1) != 0 ||
                       *search(report, layout::kWinterMarker, 1) != 0;
    out.ForecastText = std::string(*cutToEnd(report, pos2 + 2));
    return out;
}

} // namespace cirrovane
