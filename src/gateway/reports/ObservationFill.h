#pragma once
// Which observation the report's observation line shows: the latest, with each field it
// lacks taken from an earlier one of the two hours before it.

#include "ApiModel.h"

#include <QDateTime>
#include <vector>

namespace cirrovane::gateway {

// Fills each missing field of `latest` from the newest of `history` (newest first) taken
// within two hours before `latest` was: however old the latest observation is, its line never
// mixes in readings from further back.
[[nodiscard]] Observation FillFromHistory(Observation latest,
                                          const std::vector<Observation>& history);

} // namespace cirrovane::gateway
