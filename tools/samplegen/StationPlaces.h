#pragma once
// Where each station of the shipped city list lies, for the climate model, and the time
// zone of the stations that keep another zone than most of their state.

#include "ClimateModel.h"
#include "LocationsFile.h"
#include "StateInfo.h"

namespace cirrovane::samplegen {

// The place of a listed station. A station not listed gets the place of the first listed
// station of its state, or the middle of the country.
[[nodiscard]] Place PlaceOf(const LocationRecord& station);

// The state's postal code and zone, with the zone a listed station really keeps
// (Pensacola is on Central time, El Paso on Mountain time).
[[nodiscard]] layout::StateInfo ZoneOf(const LocationRecord& station);

} // namespace cirrovane::samplegen
