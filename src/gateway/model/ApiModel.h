#pragma once
// The weather API's replies as plain records: what the gateway takes from a station, an
// observation, a zone forecast and the active alerts. Every reply is read here and nowhere
// else. What cannot be read right is refused with the reason, never read as something else:
// a reading in a unit this file does not know is not taken for the usual unit.

#include <QDateTime>
#include <QJsonDocument>
#include <QString>
#include <QTimeZone>
#include <optional>
#include <vector>

namespace cirrovane::gateway {

// A record read from a reply, or why the reply gives none.
template <typename T> struct Parsed {
    std::optional<T> value;
    QString refusal; // "station has no time zone or forecast zone"

    [[nodiscard]] static Parsed refused(QString why) { return {std::nullopt, std::move(why)}; }
};

struct StationInfo {
    QTimeZone zone;
    QString forecastZone; // "ILZ051"
};

// What the report's observation line needs, in the API's usual units (°C, km/h, Pa).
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

struct ForecastPeriod {
    QString name; // "Rest Of Today", "Christmas Day", "Overnight"
    QString text; // the detailed forecast
};

struct ZoneForecast {
    QDateTime updated; // invalid when the reply does not say
    std::vector<ForecastPeriod> periods;
};

struct Alert {
    QString event; // "Winter Storm Warning"
    QString headline;
    QString description;
    QString instruction;
};

// GET /stations/ID, or a record kept by StationRecord.
[[nodiscard]] Parsed<StationInfo> ReadStation(const QJsonDocument& reply);
// The station record in the shape ReadStation reads, to keep between passes.
[[nodiscard]] QJsonDocument StationRecord(const StationInfo& station);

// An observation feature ({"properties": {...}}): the latest observation's reply. Readings
// in °F, m/s and hPa are converted to the usual units.
[[nodiscard]] Parsed<Observation> ReadObservation(const QJsonDocument& reply);
// A collection of observations, newest first; those that cannot be read are left out.
[[nodiscard]] Parsed<std::vector<Observation>> ReadObservations(const QJsonDocument& reply);

[[nodiscard]] Parsed<ZoneForecast> ReadZoneForecast(const QJsonDocument& reply);

// The active alerts, in the order the service lists them.
[[nodiscard]] Parsed<std::vector<Alert>> ReadAlerts(const QJsonDocument& reply);

} // namespace cirrovane::gateway
