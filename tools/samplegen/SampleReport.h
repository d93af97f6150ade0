#pragma once
// One station's sample report, laid out the way the report readers expect, together with
// the facts it was written from so tests can compare what the readers find.

#include "LocationsFile.h"
#include "ReportLayout.h"

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace cirrovane::samplegen {

using cirrovane::StatementKind;
using SamplePeriod = ReportPeriod; // its text is one line in capitals

struct SampleReport {
    std::string code;
    std::string text;     // the whole report, ASCII with CR LF line ends
    std::string cityName; // as the header sentence spells it
    std::string stateAbbreviation;
    std::string timeText; // "4 PM CST"
    std::string dateText; // "05 FEB 97"
    int temperature = 0;
    std::string humidity;      // "65%"
    std::string windDirection; // "NW"
    int windSpeed = 0;
    std::string pressure; // "30.02"
    std::string conditions;
    std::string issueTime; // "330 AM CST MON FEB 3 1997"
    std::vector<SamplePeriod> periods;
    StatementKind statementKind = StatementKind::None;
    std::string statement;               // the statement's lines, each with CR LF, then one CR LF
    std::optional<std::string> extended; // the extended forecast line, without line end
};

// The same station and date always give the same report.
[[nodiscard]] SampleReport MakeSampleReport(const LocationRecord& station,
                                            std::chrono::year_month_day date);

} // namespace cirrovane::samplegen
