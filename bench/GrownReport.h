#pragma once
// Reports of a chosen size for the parser benchmarks and the bench server: a sample report
// whose forecast periods and statement run on over more wrapped lines, the way long zone
// forecasts do, until the report reaches the size asked for.

#include "ForecastSections.h"
#include "LocationsFile.h"
#include "SampleReport.h"

#include <chrono>
#include <cstddef>
#include <span>
#include <string>

namespace cirrovane::bench {

// The date every bench report is written for, so runs compare, and the moment: midday in
// the states, so every station is on that date.
inline constexpr std::chrono::year_month_day kReportDate{
    std::chrono::year{2024}, std::chrono::month{3}, std::chrono::day{5}};
inline constexpr std::chrono::sys_seconds kReportTime{std::chrono::sys_days{kReportDate} +
                                                      std::chrono::hours{18}};

// The first station whose sample report has a statement, an extended forecast and at least
// three periods, so a benchmark walks every branch of the readers. Null when there is none.
[[nodiscard]] const LocationRecord* FullStation(std::span<const LocationRecord> stations);

// `sample`'s text with further forecast lines (at most 66 characters, CR LF ended) added
// round-robin to each period and to the statement until it holds at least `bytes`
// characters; at most one line more. A text already that long comes back as it is.
[[nodiscard]] std::string GrownReport(const samplegen::SampleReport& sample, std::size_t bytes);

// The weekday the app would read the report on: the day it was written.
[[nodiscard]] int ReportWeekday();

} // namespace cirrovane::bench
