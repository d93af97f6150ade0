#pragma once
// Which active alerts become the report's statement section, and its text.

#include "ApiModel.h"
#include "ReportLayout.h"

#include <string>
#include <vector>

namespace cirrovane::gateway {

struct Statement {
    StatementKind kind = StatementKind::None;
    std::string text; // Latin-1 lines, each ended by CR LF, then one CR LF
};

// From the active alerts: Special Weather Statements and winter alerts qualify, in the order
// the service lists them; the section is special when a Special Weather Statement is among
// them, else winter. Each alert gives its headline, description and instructions.
[[nodiscard]] Statement SelectStatement(const std::vector<Alert>& alerts);

} // namespace cirrovane::gateway
