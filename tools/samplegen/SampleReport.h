#pragma once
// One station's sample report, laid out the way the report readers expect, together with
// the fields it was written from so tests can compare what the readers find.

#include "LocationsFile.h"
#include "ReportLayout.h"

#include <chrono>
#include <string>

namespace cirrovane::samplegen {

struct SampleReport {
    std::string code;
    std::string text;    // the whole report, ASCII with CR LF line ends
    ReportFields fields; // period texts are one line in capitals
};

// The same station and date always give the same report.
[[nodiscard]] SampleReport MakeSampleReport(const LocationRecord& station,
                                            std::chrono::year_month_day date);

} // namespace cirrovane::samplegen
