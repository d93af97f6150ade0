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

QStringList FillFromEarlier(Observation& latest, const Observation& earlier) {
    QStringList taken;
    if (!latest.time.isValid() || !earlier.time.isValid() || earlier.time > latest.time)
        return taken;
    auto take = [&](auto& field, const auto& from, const char* name) {
        if (field || !from)
            return false;
        field = from;
        taken << QLatin1String(name);
        return true;
    };
    take(latest.celsius, earlier.celsius, "temperature");
    take(latest.humidity, earlier.humidity, "humidity");
    if (take(latest.windKmh, earlier.windKmh, "wind"))
        latest.windDegrees = earlier.windDegrees;
    take(latest.pressurePascal, earlier.pressurePascal, "pressure");
    take(latest.conditions, earlier.conditions, "conditions");
    return taken;
}

} // namespace cirrovane::gateway
