#pragma once
// One station's sample report, laid out the way the report readers expect, together with
// the fields it was written from so tests can compare what the readers find.

#include "LocationsFile.h"
#include "ReportLayout.h"
#include "SampleDate.h"

#include <chrono>
#include <string>

namespace cirrovane::samplegen {

struct SampleReport {
    std::string code;
    std::string text;    // the whole report, ASCII with CR LF line ends
    ReportFields fields; // period texts are one line in capitals
    ZoneClock observed;  // the station's clock at the observation, on the hour
    int temperature = 0;
};

// The report a station would have out at `now`: observed on the hour, in the last hour on
// the station's own clock, with weather that fits the place, the season and the hour. The
// same station, local date and hour always give the same report.
[[nodiscard]] SampleReport MakeSampleReport(const LocationRecord& station,
                                            std::chrono::sys_seconds now);

} // namespace cirrovane::samplegen
