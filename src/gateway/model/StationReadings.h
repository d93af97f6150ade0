#pragma once
// What the weather service last said of one station: the record a report is composed from.
// Each part is replaced only by a reply that was read right, and says when that was, so a
// report can be composed again when one part alone has changed.

#include "ApiModel.h"

#include <QDateTime>
#include <vector>

namespace cirrovane::gateway {

template <typename T> struct Reading {
    T value{};
    QDateTime read; // when the reply was read; invalid while none has been
};

struct StationReadings {
    Reading<StationInfo> station; // its time zone, place and zones
    Reading<Observation> latest;
    // The observations before the latest, newest first: asked for when the latest lacks a
    // field, and kept until they are asked for again.
    Reading<std::vector<Observation>> history;
    // The last observation, filled from its history, that gave a temperature: what stands in
    // for a field a later one and its history lack (ObservationFill.h). Without a read time,
    // only the temperature of the report written before.
    Reading<Observation> lastGood;
    Reading<ZoneForecast> forecast;
    // The active alerts of the station's state, in the service's order: the composer keeps
    // the station's own (StationAlerts.h).
    Reading<std::vector<Alert>> alerts;
};

} // namespace cirrovane::gateway
