#pragma once
// What the report's observation line needs from the weather API's observations, in the
// API's own units, and how fields missing from the latest one are filled from earlier ones.

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <optional>

namespace cirrovane::gateway {

struct Observation {
    QDateTime time;
    std::optional<double> celsius;
    std::optional<double> humidity;    // percent
    std::optional<double> windDegrees; // absent in a variable wind
    std::optional<double> windKmh;
    std::optional<double> pressurePascal; // station pressure, else sea-level pressure
    std::optional<QString> conditions;
    // The time of the newest observation a field was taken from.
    QDateTime newestUsed;

    // True when any field of the observation line is missing (the wind direction alone may
    // be absent: that is a variable wind).
    [[nodiscard]] bool incomplete() const;
};

// An observation feature ({"properties": {...}}) as the API sends it. Values in other units
// than the usual ones (°F, m/s, hPa) are converted to them.
[[nodiscard]] Observation ReadObservation(const QJsonObject& feature);

// Fills each missing field of `latest` from the newest of `history` (newest first) taken
// within two hours before `now` that has it.
[[nodiscard]] Observation FillFromHistory(Observation latest, const QJsonArray& history,
                                          const QDateTime& now);

} // namespace cirrovane::gateway
