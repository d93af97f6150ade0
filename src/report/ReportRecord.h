#pragma once
// A city's report read once, into all that the app shows of it: the row's current conditions,
// the forecast panel's boxes, the statement the viewer shows and the alerts it holds.

#include "CurrentConditions.h"
#include "ForecastSections.h"
#include "StatementAlerts.h"

#include <string_view>
#include <vector>

namespace cirrovane {

struct ReportRecord {
    CurrentConditions Conditions;
    ForecastSections Sections; // of Conditions.ForecastText
    std::vector<Alert> Alerts; // of Sections.Statement
};

// Reads a whole report as ReadCurrentConditions, ReadForecastSections and ReadStatementAlerts
// read their parts; `todayWeekday` and `code` are ReadForecastSections'.
[[nodiscard]] ReportRecord ReadReport(std::string_view report, int todayWeekday,
                                      std::string_view code);

} // namespace cirrovane
