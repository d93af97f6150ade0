#pragma once
// Which observation the report's observation line shows: the latest, with each field it
// lacks taken from an earlier one of the last two hours.

#include "ApiModel.h"

#include <QDateTime>
#include <vector>

namespace cirrovane::gateway {

// Fills each missing field of `latest` from the newest of `history` (newest first) taken
// within two hours before `now` that has it.
[[nodiscard]] Observation
FillFromHistory(Observation latest, const std::vector<Observation>& history, const QDateTime& now);

} // namespace cirrovane::gateway
