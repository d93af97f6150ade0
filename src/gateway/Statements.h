#pragma once
// Which active alerts become the report's statement section, and its text.

#include "ReportLayout.h"

#include <QJsonObject>
#include <string>

namespace cirrovane::gateway {

struct Statement {
    StatementKind kind = StatementKind::None;
    std::string text; // Latin-1 lines, each ended by CR LF, then one CR LF
};

// From an /alerts/active reply (a FeatureCollection). Special Weather Statements and winter
// alerts qualify, in the order the service lists them; the section is special when a
// Special Weather Statement is among them, else winter. Each alert gives its headline,
// description and instructions.
[[nodiscard]] Statement SelectStatement(const QJsonObject& alerts);

} // namespace cirrovane::gateway
