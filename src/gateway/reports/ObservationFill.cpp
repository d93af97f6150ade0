#include "ObservationFill.h"

namespace cirrovane::gateway {

namespace {

template <typename T>
void Take(std::optional<T>& field, const std::optional<T>& from, const QDateTime& when,
          QDateTime& newestUsed) {
    if (field || !from)
        return;
    field = from;
    if (!newestUsed.isValid() || when > newestUsed)
        newestUsed = when;
}

} // namespace

Observation FillFromHistory(Observation latest, const std::vector<Observation>& history) {
    const QDateTime earliest = latest.time.addSecs(-2 * 3600);
    for (const Observation& o : history) {
        if (!latest.incomplete())
            break;
        if (!o.time.isValid() || o.time < earliest || o.time > latest.time)
            continue;
        const bool windMissing = !latest.windKmh;
        Take(latest.celsius, o.celsius, o.time, latest.newestUsed);
        Take(latest.humidity, o.humidity, o.time, latest.newestUsed);
        Take(latest.windKmh, o.windKmh, o.time, latest.newestUsed);
        if (windMissing && latest.windKmh) // speed and direction belong together
            latest.windDegrees = o.windDegrees;
        Take(latest.pressurePascal, o.pressurePascal, o.time, latest.newestUsed);
        Take(latest.conditions, o.conditions, o.time, latest.newestUsed);
    }
    return latest;
}

} // namespace cirrovane::gateway
