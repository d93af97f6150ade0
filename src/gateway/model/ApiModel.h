#pragma once
// The weather API's replies as plain records: what the gateway takes from a station, an
// observation, a zone forecast and the active alerts. Every reply is read here and nowhere
// else. What cannot be read right is refused with the reason, never read as something else:
// a reading in a unit this file does not know is not taken for the usual unit, and a reply of
// another kind (a problem report, an hourly forecast) is not taken for the one asked for.
//
// Times are read only with their offset from UTC: one without is refused as unreadable, never
// read in the host's time zone. A station is refused when its time zone is missing, empty or
// not one this system knows, so a report's clock times are never the host's.
//
// A reading that the service's quality control rejected ("qualityControl": "X") or a person
// judged bad ("B") is left out, as if the station had not sent it (a null reading), and so is
// a reading outside what the weather can be: below -90 or above 60 °C (the world's records are
// -89.2 and 56.7), a humidity below 0 or above 100 %, a wind direction outside 0 to 360
// degrees, a wind speed below 0 or above 410 km/h (the strongest gust measured, 408 km/h), and
// a pressure below 50 or above 110 kPa (the highest stations' pressure is above 60 kPa, the
// highest sea-level pressure 108.4 kPa).

#include <QDateTime>
#include <QJsonDocument>
#include <QString>
#include <QStringList>
#include <QTimeZone>
#include <optional>
#include <vector>

namespace cirrovane::gateway {

// A record read from a reply, or why the reply gives none.
template <typename T> struct Parsed {
    std::optional<T> value;
    QString refusal; // "station has no time zone"

    [[nodiscard]] static Parsed refused(QString why) { return {std::nullopt, std::move(why)}; }
};

// A place as the API's /points takes it.
struct GeoPoint {
    double latitude = 0;
    double longitude = 0;
};

struct StationInfo {
    QTimeZone zone;
    QString forecastZone; // "ILZ051"; empty in an older record, which has only the location
    // The county ("ILC167") and fire-weather zone ("ILZ051") the station stands in: warnings
    // are filed under them too. Empty when neither the record nor its place names them.
    QString county;
    QString fireWeatherZone;
    std::optional<GeoPoint> location;
};

// What /points says of a place: the zones it lies in (each empty when not named).
struct PointZones {
    QString forecastZone;
    QString county;
    QString fireWeatherZone;
};

// A ring of an alert's area, as the service draws it (longitude, latitude pairs in GeoJSON).
using Ring = std::vector<GeoPoint>;

// What the report's observation line needs, in the API's usual units (°C, km/h, Pa).
struct Observation {
    // Always valid in one read: an observation without a readable time is refused. Invalid in
    // a station's record while none has been read.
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
    QDateTime updated;                   // when it was issued: always valid
    std::vector<ForecastPeriod> periods; // at least one, each with a name and a text
};

struct Alert {
    QString id;          // "urn:oid:2.49.0.1.840.0.b65f...001.1"; empty when not given
    QString messageType; // "Alert", "Update", "Cancel" ("Alert" when not given)
    // The ids of the earlier messages this one updates or cancels.
    QStringList references;
    bool replaced = false; // the service names a later message that replaces this one
    // The zones and counties it is filed under ("ILC085", "MAZ015"), from its UGC codes and
    // its affected zones.
    QStringList zones;
    // Its polygon's rings (a MultiPolygon's rings all together); empty when it has none.
    std::vector<Ring> area;
    QString event; // "Winter Storm Warning"
    // When the message was sent, as the service gives it ("2025-11-25T16:20:00-06:00"): for
    // the journal, never read as a time.
    QString sent;
    QString headline;
    QString description;
    QString instruction;
    QString status;   // "Actual"; "Test", "Exercise", "Draft" and "System" are not for the public
    QString severity; // "Extreme", "Severe", "Moderate", "Minor", "Unknown"
    QString urgency;  // "Immediate", "Expected", "Future", "Past", "Unknown"
    // Invalid when the reply gives none or one that cannot be read.
    QDateTime onset;
    QDateTime expires;
    QDateTime ends;
};

// GET /stations/ID, or a record kept by StationRecord. An older record that names no
// forecast zone is read when it gives the station's location, whose /points names the zone.
[[nodiscard]] Parsed<StationInfo> ReadStation(const QJsonDocument& reply);
// GET /points/LAT,LON: the zones of the place ("OHZ055", "OHC049", "OHZ055"). Refused when
// it names none of them.
[[nodiscard]] Parsed<PointZones> ReadPointZones(const QJsonDocument& reply);
// The station record in the shape ReadStation reads, to keep between passes.
[[nodiscard]] QJsonDocument StationRecord(const StationInfo& station);

// An observation feature ({"properties": {...}}): the latest observation's reply. Readings
// in °F, m/s and hPa are converted to the usual units. Refused without a readable timestamp.
[[nodiscard]] Parsed<Observation> ReadObservation(const QJsonDocument& reply);
// A collection of observations, newest first; those that cannot be read are left out.
[[nodiscard]] Parsed<std::vector<Observation>> ReadObservations(const QJsonDocument& reply);

// Refused unless it is a zone forecast: a readable `updated` and a list of periods, each with
// a name and a text. An hourly or gridpoint forecast's nameless periods and a problem report
// are refused.
[[nodiscard]] Parsed<ZoneForecast> ReadZoneForecast(const QJsonDocument& reply);

// The active alerts, in the order the service lists them. Refused when the reply holds no list
// of alerts.
[[nodiscard]] Parsed<std::vector<Alert>> ReadAlerts(const QJsonDocument& reply);

} // namespace cirrovane::gateway
