#include "ReportRecord.h"

namespace cirrovane {

ReportRecord ReadReport(std::string_view report, int todayWeekday, std::string_view code) {
    ReportRecord out;
    out.Conditions = ReadCurrentConditions(report);
    out.Sections = ReadForecastSections(out.Conditions.ForecastText, todayWeekday, code);
    if (out.Sections.Statement)
        out.Alerts = ReadStatementAlerts(*out.Sections.Statement);
    return out;
}

} // namespace cirrovane
