#pragma once
// What a pass tells the journal: one short summary line, and a line of its own for each
// station whose news changed since the last pass. A service runs a pass every few minutes
// over a few hundred stations; when the service is down or its observations are old, the same
// news of every station each time would bury the one line that matters.

#include "GatewayPass.h"
#include "StaleReports.h"

#include <QStringList>
#include <vector>

namespace cirrovane::gateway {

// How many stations a summary names in each of its groups before "and N more".
inline constexpr int kNamesInSummary = 3;

// "written 250, unchanged 1, kept 2 (BOS, SPI), skipped 1 (XYZ), removed 247 (ABQ, ALB, ATL
// and 244 more); old observation 5 (SLC, ...); part kept from earlier 1 (SPI)": counts, and
// at most a few codes a group.
[[nodiscard]] QString PassSummary(const std::vector<StationOutcome>& outcomes,
                                  const std::vector<StaleReport>& stale = {});

// A line for each station of `current` whose news differs from that in `previous` (the last
// pass's outcomes, empty before the first): "BOS: report kept: forecast: HTTP 500 after 3
// tries", "SLC: observation 83 h old", "SPI: back to normal"; an observation that only grew
// older is no news. Then a line for each report of `stale`: "ABQ: report removed, the station
// is no longer served".
[[nodiscard]] QStringList PassDetails(const std::vector<StationOutcome>& previous,
                                      const std::vector<StationOutcome>& current,
                                      const std::vector<StaleReport>& stale);

} // namespace cirrovane::gateway
