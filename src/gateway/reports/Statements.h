#pragma once
// Which active alerts become the report's statement section, and its text.

#include "ApiModel.h"
#include "ReportLayout.h"

#include <QDateTime>
#include <QTimeZone>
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

// The alerts that are news at `now`, of a station's alerts (StationAlerts.h):
// - only those whose status is "Actual" (not a test or a draft);
// - a Cancel is never written, and the messages it names are left out;
// - a message that a later one of the list updates (names in its references), or that the
//   service says is replaced, is left out: the later one is written in its place;
// - a message listed twice is written once;
// - one is over when its `ends` has passed, when it gives one: `expires` is when the message
//   stops being news, and a warning's message often expires hours before its event ends.
//   Without `ends`, it is over when it expires.
[[nodiscard]] std::vector<const Alert*> AlertsInForce(const std::vector<Alert>& alerts,
                                                      const QDateTime& now);

// Every alert in force at `now` (AlertsInForce), most pressing first: by
// severity (Extreme, Severe, Moderate, Minor, then Unknown or none), then urgency
// (Immediate, Expected, Future, Past, then Unknown or none), then onset: those under way (or
// without an onset) before those that begin later, the sooner the earlier. Alerts alike in all
// three stay in the service's order. So cutting the text at its end drops the least pressing. Each
// alert is laid out as the layout library's AlertOpening.h tells: its opening line (event,
// rating, end in the station's `zone`), its headline (its event when it has none), a blank
// line, its description (when it has none, when it ends), and a blank line and its
// instruction; a blank line separates alerts. The section is special when any alert is not a
// winter one, winter otherwise.
[[nodiscard]] Statement SelectStatement(const std::vector<Alert>& alerts, const QDateTime& now,
                                        const QTimeZone& zone);

} // namespace cirrovane::gateway
