#pragma once
// A station's outcome as the pass summary words it, so a failed comparison reads plainly.

#include "GatewayPass.h"

namespace gateway_test {

inline const char* StatusName(cirrovane::gateway::StationOutcome::Status s) {
    using Status = cirrovane::gateway::StationOutcome::Status;
    switch (s) {
    case Status::Written:
        return "written";
    case Status::Unchanged:
        return "unchanged";
    case Status::Kept:
        return "kept";
    case Status::Skipped:
        break;
    }
    return "skipped";
}

} // namespace gateway_test
