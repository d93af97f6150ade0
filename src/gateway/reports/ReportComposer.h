#pragma once
// A station's report from its readings: the one way a report is made.

#include "StationReadings.h"
#include "StationReport.h"

#include <QDateTime>
#include <QString>
#include <optional>
#include <string>
#include <vector>

namespace cirrovane::gateway {

// A report's statement section as chosen, before the report's size cut, and the alerts in
// force that it gives: two reports with the same one warn of the same.
struct StatementSection {
    Statement statement;
    std::vector<Alert> alerts;

    [[nodiscard]] bool sameStatement(const StatementSection& other) const {
        return statement.kind == other.statement.kind && statement.text == other.statement.text;
    }
};

struct ComposedReport {
    std::optional<std::string> text; // absent when the report must be kept
    QString reason;                  // why it is absent
    QString note;                    // with a text: "observation 83 h old"
    StatementSection statements;     // chosen whether or not there is a text
};

// Fills the latest observation's missing fields from the history (ObservationFill.h), chooses
// the statement from the station's alerts (StationAlerts.h) in force at `now` (Statements.h),
// drafts the report (StationReport.h) and fits it into its size (ReportFit.h). `now` is the time
// the report is for: a pass's, or a later one when a part of the readings has changed since.
[[nodiscard]] ComposedReport ComposeReport(const StationPlace& place,
                                           const StationReadings& readings, const QDateTime& now);

} // namespace cirrovane::gateway
