#pragma once
// Which active alerts become the report's statement section, and its text.

#include "ApiModel.h"
#include "ReportLayout.h"

#include <QDateTime>
#include <string>
#include <vector>

namespace cirrovane::gateway {

struct Statement {
    StatementKind kind = StatementKind::None;
    std::string text; // Latin-1 lines, each ended by CR LF, then one CR LF
};

// Whether an alert's event belongs in the winter section: winter storms, ice storms,
// blizzards, snow, sleet, wind chill and cold, freeze and frost.
[[nodiscard]] bool IsWinterEvent(const QString& event);

// Every alert in force at `now` (an expired one, by its `expires` or `ends`, and any whose
// status is not "Actual", such as a test or a draft, are left out), most pressing first: by
// severity (Extreme, Severe, Moderate, Minor, then Unknown or none), then urgency
// (Immediate, Expected, Future, Past, then Unknown or none), then onset: those under way (or
// without an onset) before those that begin later, the sooner the earlier. Alerts alike in all
// three stay in the service's order. So cutting the text at its end drops the least pressing. Each
// alert gives its headline (its event when it has none), its description, a blank line and its
// instruction; a blank line separates alerts. The section is special when any alert is not a winter
// one, winter otherwise.
[[nodiscard]] Statement SelectStatement(const std::vector<Alert>& alerts, const QDateTime& now);

} // namespace cirrovane::gateway
