#pragma once
// Which observation the report's observation line shows: the latest, with each field it
// lacks taken from an earlier one of the two hours before it.

#include "ApiModel.h"

#include <QDateTime>
#include <QStringList>
#include <vector>

namespace cirrovane::gateway {

// Fills each missing field of `latest` from the newest of `history` (newest first) taken
// within two hours before `latest` was: however old the latest observation is, its line never
// mixes in readings from further back.
[[nodiscard]] Observation FillFromHistory(Observation latest,
                                          const std::vector<Observation>& history);

// Fills each field `latest` still lacks from `earlier`, the last observation that gave a
// temperature, however old: a sensor out for hours in a storm leaves its last good reading
// in place rather than holding the report. Says which fields it took ("temperature",
// "humidity", "wind", "pressure", "conditions"); none when either has no time or `earlier` is
// not earlier. The report's time stays the latest's.
[[nodiscard]] QStringList FillFromEarlier(Observation& latest, const Observation& earlier);

} // namespace cirrovane::gateway
